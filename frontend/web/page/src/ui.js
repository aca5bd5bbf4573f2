// The interim scene view: the scene's texts, inputs and buttons as they are listed by the
// core (the `objects` of a reply, in drawing order) as plain DOM elements. Pressing a button
// or submitting an input sends the core the same commands as `tovi drive`. Once the canvas
// draws the scene, these elements stay as the layer a screen reader reads.
export class SceneList {
  constructor(root, announce, send) {
    this.root = root;
    this.announce = announce;
    this.send = send;
    this.elements = new Map();  // path -> element
    this.feedback = "";
  }

  show(reply) {
    const wanted = new Set();
    let previous = null;
    for (const item of reply.objects) {
      const key = `${item.kind}:${item.path}`;
      wanted.add(key);
      let element = this.elements.get(key);
      if (!element) {
        element = this.make(item);
        this.elements.set(key, element);
      }
      this.update(element, item);
      const next = previous ? previous.nextSibling : this.root.firstChild;
      if (element !== next) this.root.insertBefore(element, next);
      previous = element;
    }
    for (const [key, element] of this.elements)
      if (!wanted.has(key)) {
        element.remove();
        this.elements.delete(key);
      }
    const feedback = reply.objects.find((item) => item.path === "Feedback")?.text ?? "";
    if (feedback !== this.feedback) {
      this.feedback = feedback;
      if (feedback) this.announce.textContent = feedback;
    }
  }

  make(item) {
    let element;
    if (item.kind === "button") {
      element = document.createElement("button");
      element.type = "button";
      element.addEventListener("click", () => this.send({ cmd: "press", path: item.path }));
    } else if (item.kind === "input") {
      element = document.createElement("input");
      element.type = "text";
      element.autocomplete = "off";
      element.enterKeyHint = "done";
      element.setAttribute("aria-label", "Your answer");
      element.addEventListener("input", () =>
        this.send({ cmd: "type", path: item.path, text: element.value }));
      // Enter checks the answer; pressed while an input method still composes (a Hangul
      // syllable, say), it checks once the composition is committed into the field.
      const submit = () => {
        this.send({ cmd: "type", path: item.path, text: element.value });
        this.send({ cmd: "submit", path: item.path });
      };
      let submitWhenComposed = false;
      element.addEventListener("keydown", (event) => {
        if (event.key !== "Enter") return;
        event.preventDefault();
        if (event.isComposing) submitWhenComposed = true;
        else submit();
      });
      element.addEventListener("compositionend", () => {
        if (!submitWhenComposed) return;
        submitWhenComposed = false;
        submit();
      });
    } else if (item.kind === "picture") {
      // Its alt text is what a screen reader reads; the name says which picture of the pack.
      element = document.createElement("img");
      element.dataset.picture = item.picture;
    } else {
      element = document.createElement("p");
    }
    element.dataset.path = item.path;
    return element;
  }

  update(element, item) {
    if (item.kind === "picture") {
      element.alt = item.text;
    } else if (item.kind === "input") {
      if (element.value !== item.text && document.activeElement !== element)
        element.value = item.text;
    } else if (element.textContent !== item.text) {
      element.textContent = item.text;
    }
  }
}
