// The accessibility layer: the scene's texts, pictures, inputs and buttons as the core lists
// them (the `objects` of a reply, in drawing order, what `tovi drive` lists) as real DOM
// elements laid over the canvas, each on its object's rectangle. The canvas shows them; these
// are unseen (and let touches through to the canvas) but a screen reader reads them in order,
// explores them by touch where they are drawn, and presses a button by its caption, which
// sends the core the same command as `tovi drive`. The feedback message is announced through
// an aria-live region. The answer field is the one element that shows: the page's real
// <input> over the field's box, so that the phone's own keyboard, input methods and
// autocorrect type into it.
import { cssColour, FONT_FAMILY } from "./painter.js";

export class SceneList {
  constructor(root, announce, send) {
    this.root = root;
    this.announce = announce;
    this.send = send;
    this.elements = new Map();  // path -> element
    this.feedback = "";
    this.notice = "";
  }

  // The element of the control at `path`, or null.
  element(path) {
    return this.elements.get(`button:${path}`) ?? this.elements.get(`input:${path}`) ?? null;
  }

  // Whether `element` is one of the layer's.
  holds(element) {
    return !!element && element.parentElement === this.root;
  }

  // The answer field's <input>, when the scene has one.
  field() {
    for (const element of this.elements.values()) if (element.tagName === "INPUT") return element;
    return null;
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
    // The engine's notice (a save that failed, say) is painted at the canvas's foot; it is
    // announced too.
    const notice = reply.notice ?? "";
    if (notice !== this.notice) {
      this.notice = notice;
      if (notice) this.announce.textContent = notice;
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
      element.autocapitalize = "off";
      element.spellcheck = false;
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
        if (event.repeat) return;  // a held Enter checks once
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

  // A listed button at a point of the canvas (device pixels), or null: only to tell when the
  // pointer crosses from one to another; what it is over is the core's hit test.
  controlAt(x, y) {
    for (const [path, [left, top, w, h]] of Object.entries(this.places ?? {}))
      if (x >= left && y >= top && x < left + w && y < top + h &&
          this.elements.get(`button:${path}`))
        return path;
    return null;
  }

  // Puts each element on its object's rectangle (`places`: path -> device pixels) and dresses
  // the answer field as the canvas would have drawn its text (`field`, from the paint list).
  place(places, field, pixelRatio) {
    this.places = places;
    for (const element of this.elements.values()) {
      const rect = places[element.dataset.path];
      if (!rect) continue;
      const [x, y, w, h] = rect.map((v) => v / pixelRatio);
      Object.assign(element.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`,
                                     height: `${h}px` });
      if (element.tagName === "INPUT" && field.path === element.dataset.path) {
        const padding = (field.inner[0] - field.r[0]) / pixelRatio;
        Object.assign(element.style, {
          font: `${field.s / pixelRatio}px ${FONT_FAMILY}, sans-serif`,
          color: cssColour(field.c),
          paddingLeft: `${padding}px`, paddingRight: `${padding}px`,
        });
        element.placeholder = field.placeholder;
      }
    }
  }

  update(element, item) {
    if (item.kind === "picture") {
      element.alt = item.text;
    } else if (item.kind === "input") {
      if (element.value !== item.text && document.activeElement !== element)
        element.value = item.text;
    } else {
      // What a screen reader says, where the core has a name other than the shown text ("1000
      // Tovi Coins" for the counter that shows "x 1000").
      const name = item.name ?? item.text;
      if (element.textContent !== name) element.textContent = name;
    }
  }
}
