// Paints the core's frame (tovi_paint: the steps that frontend/canvas/frame_composer.h puts
// together for every front end) on a Canvas 2D at the device's pixels, with the web font. It also
// measures text for the core, so that the shared layout wraps and centres text exactly as it
// is drawn here. Pictures come from the pack through the core, one Blob URL each, or, for the
// countries' flags, from beside the page; each is decoded by the browser and drawn fitted whole and centred in their rectangle, as the window draws them; one
// that cannot be decoded shows its alt text, and the console says why once.
export const FONT_FAMILY = "NanumGothic";

function font(pixelSize, bold) {
  return `${bold ? "bold " : ""}${pixelSize}px ${FONT_FAMILY}, sans-serif`;
}

// 0xRRGGBBAA as a CSS colour.
export function cssColour(colour) {
  const c = colour >>> 0;
  return `rgba(${c >>> 24}, ${(c >>> 16) & 255}, ${(c >>> 8) & 255}, ${(c & 255) / 255})`;
}

const PICTURE_TYPES = { svg: "image/svg+xml", png: "image/png" };
// The countries' flags are not in the core: they live beside the page ("flags/fr.png"), each
// fetched when a level first shows it, and kept by the service worker for offline play.
const BESIDE_THE_PAGE = "flags/";

export class Painter {
  constructor(canvas, readAsset, onPictureReady) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.readAsset = readAsset;  // name -> Uint8Array, or null
    this.onPictureReady = onPictureReady;
    this.pictures = new Map();  // name -> { image, url, ready, broken }
    this.metrics = new Map();
    this.wholeWanted = true;  // the next paint covers the whole canvas, whatever its damage
    // What the core calls while it lays text out (web_core.cpp's PageMeasure).
    this.measure = {
      width: (text, pixelSize, bold) => this.width(text, pixelSize, bold),
      ascent: (pixelSize, bold) => this.metric(pixelSize, bold).ascent,
      lineHeight: (pixelSize, bold) => this.metric(pixelSize, bold).height,
    };
  }

  // The core keeps the widths it asked for (app/page_measure.h).
  width(text, pixelSize, bold) {
    this.context.font = font(pixelSize, bold);
    return Math.ceil(this.context.measureText(text).width);
  }

  // The web font arrived: its sizes differ from the fallback's, and the whole canvas is painted
  // again with it.
  forgetFont() {
    this.metrics.clear();
    this.wholeWanted = true;
  }

  metric(pixelSize, bold) {
    const key = `${pixelSize}${bold ? "b" : ""}`;
    let metric = this.metrics.get(key);
    if (!metric) {
      this.context.font = font(pixelSize, bold);
      const m = this.context.measureText("Hg한");
      const ascent = Math.ceil(m.fontBoundingBoxAscent ?? pixelSize * 0.8);
      const descent = Math.ceil(m.fontBoundingBoxDescent ?? pixelSize * 0.2);
      metric = { ascent, height: ascent + descent };
      this.metrics.set(key, metric);
    }
    return metric;
  }

  // The canvas's backing store in device pixels; its CSS size is the page's. A new size clears
  // it: the next paint covers it whole.
  resize(width, height) {
    if (this.canvas.width !== width) this.canvas.width = width;
    else if (this.canvas.height === height) return;
    if (this.canvas.height !== height) this.canvas.height = height;
    this.wholeWanted = true;
  }

  // Paints `list` where it differs from what the canvas shows: the rectangles of `damage`
  // (what changed since the frame painted last, frame_composer.h), or everything when the
  // canvas is new or something of the page's own changed (a picture decoded, the font).
  paint(list, damage) {
    const whole = this.wholeWanted;
    this.wholeWanted = false;
    const used = new Set();
    for (const step of list.steps) if (step.k === "picture") used.add(step.name);
    if (whole || damage.length > 0) this.draw(list, whole ? null : damage);
    // Pictures no longer on screen give their memory back.
    for (const [name, picture] of this.pictures)
      if (!used.has(name) && !picture.broken) {
        if (picture.url) URL.revokeObjectURL(picture.url);
        this.pictures.delete(name);
      }
  }

  // Runs the steps, within `boxes` only when given (a step outside them all is skipped).
  draw(list, boxes) {
    const ctx = this.context;
    ctx.save();
    if (boxes) {
      ctx.beginPath();
      for (const [x, y, w, h] of boxes) ctx.rect(x, y, w, h);
      ctx.clip();
    }
    const touched = ([x, y, w, h]) => !boxes || boxes.some(([bx, by, bw, bh]) =>
      x < bx + bw && bx < x + w && y < by + bh && by < y + h);
    ctx.fillStyle = cssColour(list.backdrop);
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    ctx.textBaseline = "alphabetic";
    for (const step of list.steps) {
      const [x, y, w, h] = step.r ?? [0, 0, 0, 0];
      // A text's runs lie where its alignment puts them, its glyphs a little beyond: what it
      // may touch (`b`) decides, not its rectangle.
      const reach = step.b ?? step.r;
      if (reach && step.k !== "clip" && !touched(reach)) continue;
      switch (step.k) {
        case "fill":
          ctx.fillStyle = cssColour(step.c);
          if (step.rad > 0) {
            ctx.beginPath();
            ctx.roundRect(...whole(x, y, w, h), step.rad);
            ctx.fill();
          } else {
            ctx.fillRect(...whole(x, y, w, h));
          }
          break;
        case "text":
          this.runs(step.runs, x, y);
          break;
        case "line":
          this.runs([{ t: step.t, x: 0, y: 0, s: step.s, b: false, c: step.c }], x, y);
          break;
        case "picture":
          this.picture(step, x, y, w, h);
          break;
        case "clip":
          ctx.save();
          ctx.beginPath();
          ctx.rect(x, y, w, h);
          ctx.clip();
          break;
        case "unclip":
          ctx.restore();
          break;
      }
    }
    ctx.restore();
  }

  runs(runs, left, top) {
    const ctx = this.context;
    for (const run of runs) {
      ctx.font = font(run.s, run.b);
      ctx.fillStyle = cssColour(run.c);
      ctx.fillText(run.t, left + run.x, top + run.y + this.metric(run.s, run.b).ascent);
    }
  }

  picture(step, x, y, w, h) {
    const [left, top, width, height] = whole(x, y, w, h);
    const picture = this.load(step.name);
    if (picture.broken) {
      this.context.fillStyle = cssColour(step.altBackground);
      this.context.fillRect(left, top, width, height);
      this.runs(step.alt, left, top + Math.trunc((height - step.altHeight) / 2));
      return;
    }
    if (!picture.ready) return;  // painted again once it is decoded
    const image = picture.image;
    const natural = [image.naturalWidth || width, image.naturalHeight || height];
    const fit = Math.min(width / natural[0], height / natural[1]);
    const pw = Math.max(1, Math.round(natural[0] * fit));
    const ph = Math.max(1, Math.round(natural[1] * fit));
    const px = left + Math.trunc((width - pw) / 2), py = top + Math.trunc((height - ph) / 2);
    this.context.drawImage(image, px, py, pw, ph);
    if (step.outline > 0) {
      // Around the picture's own pixels, as the window frames it.
      const o = Math.round(step.outline);
      this.context.fillStyle = cssColour(step.c);
      this.context.fillRect(px - o, py - o, pw + 2 * o, o);
      this.context.fillRect(px - o, py + ph, pw + 2 * o, o);
      this.context.fillRect(px - o, py, o, ph);
      this.context.fillRect(px + pw, py, o, ph);
    }
  }

  load(name) {
    let picture = this.pictures.get(name);
    if (picture) return picture;
    picture = { image: new Image(), url: "", ready: false, broken: false };
    this.pictures.set(name, picture);
    if (name.startsWith(BESIDE_THE_PAGE)) {
      this.decode(picture, name, name);
      return picture;
    }
    const bytes = this.readAsset(name);
    const type = PICTURE_TYPES[name.split(".").pop().toLowerCase()];
    if (!bytes || !type) {
      picture.broken = true;
      console.warn(`tovi: the picture "${name}" cannot be shown (${bytes ? "not an SVG or PNG" :
                   "not in the pack"}); its alt text stands in its place.`);
      return picture;
    }
    picture.url = URL.createObjectURL(new Blob([bytes], { type }));
    this.decode(picture, name, picture.url);
    return picture;
  }

  // Decodes the picture from `src` (its Blob URL, or its address beside the page).
  decode(picture, name, src) {
    picture.image.decoding = "async";
    picture.image.onload = () => {
      picture.ready = true;
      this.wholeWanted = true;
      this.onPictureReady();
    };
    picture.image.onerror = () => {
      picture.broken = true;
      this.wholeWanted = true;
      if (picture.url) URL.revokeObjectURL(picture.url);
      console.warn(`tovi: the picture "${name}" cannot be shown (the browser could not ` +
                   "fetch or decode it); its alt text stands in its place.");
      this.onPictureReady();
    };
    picture.image.src = src;
  }
}

// Whole device pixels, rounded as the window rounds them (canvas::WholePixels).
function whole(x, y, w, h) {
  const left = Math.round(x), top = Math.round(y);
  return [left, top, Math.round(x + w) - left, Math.round(y + h) - top];
}
