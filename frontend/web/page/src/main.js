// The page: plays in one tab at a time, starts the core on the stored files, paints the scene
// on the canvas, takes touch, mouse and keys through the core's one reachability rule, keeps
// the accessibility layer over the canvas, runs frames only while the game wants them, plays
// sound after the first tap and keeps the build for offline play.
import { Core } from "./core.js";
import { SaveStore } from "./save_store.js";
import * as tabLock from "./tab_lock.js";
import { SceneList } from "./ui.js";
import { Sound } from "./audio.js";
import { Painter, FONT_FAMILY } from "./painter.js";
import { packAsked, packOfThePage, offerPacks } from "./packs.js";

const status = document.getElementById("status");
const game = document.getElementById("game");
const stage = document.getElementById("stage");
const canvas = document.getElementById("canvas");
const safeProbe = document.getElementById("safe-probe");
const sound = new Sound();
const STORE_FAILED = "Your progress could not be stored in this browser; it is tried again " +
                     "with your next move.";
const OPEN_ELSEWHERE = "Tovi Quiz is open in another tab.";
const WAITING = "Waiting for the other tab to save your progress…";
const KEPT_THERE = "The other tab could not save your progress yet, so it keeps the game. " +
                   "Try again in a moment.";
const MOVED = "Tovi Quiz is now open in another tab.";
// Set by "Play here" in a tab that gave the game away: after its reload, it asks for it back.
const TAKE_BACK = "tovi-take-back";
// Frames that still run after an input or a change: what a step shows starts in the next one.
const SETTLE_FRAMES = 2;
window.tovi = { sound, ready: false, frames: 0, paints: 0, still: false };

// Keys the game's focus takes (canvas::Focus); Tab is the browser's own (below).
const KEYS = { Enter: "Enter", Escape: "Escape", Backspace: "Backspace" };

function pixelRatio() {
  return window.devicePixelRatio || 1;
}

// The stage (the whole screen) and its safe areas' insets (env(safe-area-inset-*), which the
// probe's padding takes), in device pixels.
function screen() {
  const box = stage.getBoundingClientRect();
  const ratio = pixelRatio();
  const width = Math.max(1, Math.round(box.width * ratio));
  const height = Math.max(1, Math.round(box.height * ratio));
  const probe = getComputedStyle(safeProbe);
  const inset = (side) => Math.max(0, Math.round((parseFloat(probe[side]) || 0) * ratio));
  let [top, right, bottom, left] =
      ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"].map(inset);
  // Insets that leave no screen between them say nothing the game can use.
  if (left + right >= width) left = right = 0;
  if (top + bottom >= height) top = bottom = 0;
  return { cmd: "screen", width, height, insets: [top, right, bottom, left] };
}

let picturesAsked = false;
function keepPicturesWhenIdle() {
  if (picturesAsked || !("serviceWorker" in navigator)) return;
  picturesAsked = true;
  const idle = window.requestIdleCallback ?? ((then) => setTimeout(then, 1000));
  idle(() => navigator.serviceWorker.ready.then(
    (registration) => registration.active?.postMessage({ cmd: "keep-pictures" })));
}

async function main() {
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch((error) =>
      console.warn(`tovi: no offline copy: ${error.message}`));

  // Nothing is read from the store before this tab holds the game. Another tab may ask for it
  // while this one still starts: it gets it once this one has started and stored its files.
  let started;
  const ready = new Promise((resolve) => {
    started = resolve;
  });
  const elsewhere = new Elsewhere();
  const made = Core.make();
  window.tovi.tab = await takeTheGame(elsewhere, () => ready.then(handOver));
  // The web font is asked for at once (its first slice, fonts/fonts.css: what the pack and the
  // game write), but the first layout does not wait for it: the text is measured and drawn in
  // the fallback until it is there, then measured and painted again. The other slices come as
  // texts need them.
  document.fonts.load(`16px ${FONT_FAMILY}`).catch(() => []);
  // A pack of one's own (?pack=...), with its saves in a store of their own.
  offerPacks(document.getElementById("savebar"));
  const pack = await packOfThePage();
  const starting = SaveStore.open(pack ? `tovi-pack-${pack.key}` : undefined).then((store) => Core.start({
    made,
    pack,
    store,
    onLog: (line) => console.log(`tovi: ${line}`),
    onStoreFailed: () => {
      status.textContent = STORE_FAILED;
    },
    // The tests that script the ads (as `tovi drive` does) open the page with ?ads=scripted.
    simulatedAds: new URLSearchParams(location.search).get("ads") !== "scripted",
    reducedMotion: matchMedia("(prefers-reduced-motion: reduce)").matches,
  }));
  // The built-in pack is read while the browser opens the stored files (a core that could not
  // be made says so when the game starts).
  if (!packAsked()) Core.readAhead(made).catch(() => {});
  started(starting);
  const core = await starting;

  // Another tab asked for the game: it gets it once every call made here has run and its
  // files are stored, and this tab takes no input after that. While the browser refuses to
  // store them, this tab keeps the game and its progress (the other tab says so).
  async function handOver(running) {
    if (!(await running.pause())) {
      running.resume();
      return false;
    }
    sound.end();
    elsewhere.show(MOVED, () => {
      sessionStorage.setItem(TAKE_BACK, "1");
      location.reload();
    });
    return true;
  }

  let changed = true;  // something ran since the scene was last listed and painted
  let settle = SETTLE_FRAMES;
  let ended = false;  // the player quit: the page takes no more input and runs no more frames
  // The document's focus follows the game's (a level opens: its answer field; a dialog opens:
  // its confirming control), so that the browser's ring, a screen reader and the phone's
  // keyboard go with it; unless an element of the page outside the game's layer holds it.
  const followFocus = (reply) => {
    const active = document.activeElement;
    const free = !active || active === document.body || active === canvas || list.holds(active);
    if (!free) return;
    const wanted = reply.focus ? list.element(reply.focus) : null;
    if (wanted && wanted !== active) wanted.focus({ preventScroll: true });
    else if (!wanted && list.holds(active)) active.blur();
  };
  const send = (command) => {
    if (ended) return Promise.resolve(null);
    const sent = core.command(command).then((reply) => {
      follow(reply);
      if (reply.quit) quit.ask(window.tovi.painted?.settle ?? 0);
      list.show(reply);
      saveBar.follow(reply);
      followFocus(reply);
      changed = true;
      settle = SETTLE_FRAMES;
      paint();
      schedule();
      return reply;
    }, fail);
    return sent;
  };
  const list = new SceneList(document.getElementById("scene"),
                             document.getElementById("announce"), send);
  const quit = new QuitAsk(() => send({ cmd: "stay" }), () => {
    // Everything the game did is stored before the page stops taking input.
    ended = true;
    clearTimeout(timer);
    timer = null;
    sound.end();
    core.flush();
  });
  const saveBar = new SaveBar(core);
  let adShowing = null;  // the ad's reply while it shows (its Close's rectangle)
  const adLayer = new AdLayer(document.getElementById("scene"), (close) => {
    send({ cmd: "pointer", phase: "down", x: close.x, y: close.y });
    send({ cmd: "pointer", phase: "up", x: close.x, y: close.y });
  });
  const painter = new Painter(canvas, (name) => core.asset(name), () => paint());
  // A face of the web font that arrives (the first slice, or a range of letters a text asked
  // for) changes the sizes of the texts it draws: all are measured again and the screen
  // repainted.
  document.fonts.addEventListener("loadingdone", () => {
    painter.forgetFont();
    core.fontChanged();
    changed = true;
    schedule();
  });
  let screenSent = null;
  const fitScreen = () => {
    const wanted = screen();
    painter.resize(wanted.width, wanted.height);
    if (screenSent && JSON.stringify(screenSent) === JSON.stringify(wanted))
      return Promise.resolve();
    screenSent = wanted;
    return send(wanted);
  };

  // Paints the core's paint list and lays the accessibility layer over it.
  function paint() {
    const list_ = core.paint(painter.measure, true);
    if (!list_.steps) return;
    painter.resize(list_.width, list_.height);
    painter.paint(list_, core.takeDamage());
    list.place(list_.places, list_.field, pixelRatio());
    adLayer.show(list_.ad, pixelRatio());
    adShowing = list_.ad;
    window.tovi.painted = list_;  // what the canvas shows now, for the tests
    window.tovi.paints++;
    // bench/web_figures.mjs times the first paint from the navigation (the clock's origin).
    window.tovi.firstPaint ??= performance.now();
  }

  // Frames while the game wants them (Engine::WantsFrames) and for a few after any input or
  // change, each when it is due; none on a still screen and none while the page is hidden.
  let timer = null;
  const FRAME_MS = 1000 / core.frameRate();  // the game's pace, as in the window
  let lastStep = null;  // when the last frame stepped; null after a quiet time
  function schedule() {
    if (timer !== null || document.hidden || ended) return;
    window.tovi.still = false;
    const due = lastStep === null ? 0 : Math.max(0, lastStep + FRAME_MS - performance.now());
    timer = setTimeout(frame, due);
  }
  async function frame() {
    const now = performance.now();
    // After a quiet time the first step counts one frame, as in the window; the core counts a
    // long wait as the window does (canvas::kLongestFrame).
    const seconds = lastStep === null ? FRAME_MS / 1000 : Math.max(0, (now - lastStep) / 1000);
    lastStep = now;
    window.tovi.frames++;
    let wants = false;
    try {
      const reply = await core.frame(seconds);
      if (!core.storeFailed && status.textContent === STORE_FAILED) status.textContent = "";
      if (reply || changed || adShowing) {
        changed = false;
        settle = SETTLE_FRAMES;
        const shown = reply ?? (await core.command({ cmd: "state" }));
        follow(shown);
        if (shown.quit) quit.ask(window.tovi.painted?.settle ?? 0);
        list.show(shown);
        saveBar.follow(shown);
        sound.follow(core.sounds());
        paint();
        followFocus(shown);
      }
      wants = core.wantsFrames;
    } catch (error) {
      fail(error);  // the game stops here rather than play on with progress it cannot keep
      return;
    }
    timer = null;
    if (wants || settle-- > 0) schedule();
    else lastStep = null;
    window.tovi.still = timer === null;  // no frame is due: the screen holds still
  }

  // Touch and mouse on the canvas, in its device pixels: the core finds what is under the
  // pointer and judges whether the player can reach it; a mouse hovers, a finger does not.
  let pointerId = null;
  const canvasPoint = (event) => {
    const box = canvas.getBoundingClientRect();
    const ratio = canvas.width / Math.max(1, box.width);
    return [(event.clientX - box.left) * ratio, (event.clientY - box.top) * ratio];
  };
  const pointer = (phase, event) => {
    const [x, y] = canvasPoint(event);
    return send({ cmd: "pointer", phase, x, y, mouse: event.pointerType === "mouse" });
  };
  // A tap on the canvas leaves the document's focus where it is: the answer field keeps the
  // phone's keyboard while the player taps the level's buttons ("Check answer" among them); the
  // game's focus says where it goes (followFocus).
  canvas.addEventListener("mousedown", (event) => event.preventDefault());
  canvas.addEventListener("pointerdown", (event) => {
    if (!event.isPrimary || event.button > 0) return;
    pointerId = event.pointerId;
    canvas.setPointerCapture?.(event.pointerId);
    pointer("down", event);
  });
  // A mouse over a button lights it, and a held button looks pressed while the pointer stays on
  // it, as in the window; the core is asked only when the pointer crosses from one listed
  // control (or the ad's Close) to another.
  let over;
  const onClose = (x, y) => {
    const [left, top, w, h] = adShowing.close;
    return x >= left && y >= top && x < left + w && y < top + h ? "close" : null;
  };
  const hover = (event, phase) => {
    if (event.pointerType !== "mouse" && event.pointerId !== pointerId) return;
    const [x, y] = canvasPoint(event);
    const at = phase === "leave" ? null : adShowing ? onClose(x, y) : list.controlAt(x, y);
    if (at === over) return;
    over = at;
    pointer(phase, event);
  };
  canvas.addEventListener("pointermove", (event) => hover(event, "move"));
  canvas.addEventListener("pointerleave", (event) => hover(event, "leave"));
  canvas.addEventListener("pointerup", (event) => {
    if (event.pointerId !== pointerId) return;
    pointerId = null;
    pointer("up", event);
  });
  canvas.addEventListener("pointercancel", (event) => {
    if (event.pointerId !== pointerId) return;
    pointerId = null;
    pointer("cancel", event);
  });
  // Tab and Shift+Tab move the document's own focus through the layer's elements (in the
  // game's drawing order), and the game's focus follows it. Enter (and Space on a button) and
  // Escape go to the game's focus as keys, held keys' repeats marked as such, so that they act
  // only as the game's rules of physical input let them (canvas::Focus); the answer field takes
  // its own typing, Enter and Backspace, and the page's other controls their keys.
  addEventListener("focusin", (event) => {
    const target = event.target;
    if (list.holds(target)) send({ cmd: "focus", path: target.dataset.path });
    else if (target !== canvas && target !== document.body) send({ cmd: "focus", path: "" });
  });
  addEventListener("keydown", (event) => {
    if (ended) {
      event.preventDefault();
      return;
    }
    if (quit.asking) {
      if (event.key === "Escape" && !event.repeat) quit.stay.click();
      return;
    }
    const target = document.activeElement;
    const onButton = list.holds(target) && target.tagName === "BUTTON";
    const key = event.key === " " && onButton ? "Enter" : KEYS[event.key];
    if (!key || event.isComposing) return;
    const free = !target || target === document.body || target === canvas;
    if (!free && !onButton && key !== "Escape") return;
    event.preventDefault();
    send({ cmd: "key", key, repeat: event.repeat });
  });
  // Space presses a button when it comes up; the game had it when it went down.
  addEventListener("keyup", (event) => {
    if (event.key === " " && list.holds(document.activeElement)) event.preventDefault();
  });

  // The soft keyboard shrinks the visual viewport: the stage moves up just enough to keep
  // the answer field in view, and back down when the keyboard goes.
  const keepFieldInView = () => {
    const viewport = window.visualViewport;
    const field = list.field();
    let shift = 0;
    if (viewport && field && document.activeElement === field) {
      stage.style.transform = "";
      const box = field.getBoundingClientRect();
      const bottom = viewport.offsetTop + viewport.height;
      if (box.bottom > bottom) shift = Math.min(box.top - viewport.offsetTop, box.bottom - bottom);
    }
    stage.style.transform = shift > 0 ? `translateY(${-shift}px)` : "";
  };
  window.visualViewport?.addEventListener("resize", keepFieldInView);
  document.addEventListener("focusin", keepFieldInView);
  document.addEventListener("focusout", () => setTimeout(keepFieldInView, 0));

  // A resize and a rotation give the screen another shape (a rotation other insets too): the
  // core hears of it at once, and the frames that follow run until the fit holds still.
  addEventListener("resize", fitScreen);
  window.screen.orientation?.addEventListener("change", fitScreen);
  addEventListener("pointerdown", () => sound.unlock(), { capture: true });
  addEventListener("keydown", () => sound.unlock(), { capture: true });
  // Once the first tap has worked, the service worker fetches the levels' pictures it does not
  // keep yet while the page is idle, so that after one visit every level plays offline.
  for (const type of ["pointerup", "keyup"])
    addEventListener(type, keepPicturesWhenIdle, { capture: true, once: true });

  // Every save is durable before its reply comes back, so a page that goes away has at most
  // the write of the last moment in flight: hiding waits for it, and closing the tab during it
  // asks the player to stay.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) core.flush();
    else {
      lastStep = null;
      settle = SETTLE_FRAMES;
      schedule();
    }
  });
  addEventListener("beforeunload", (event) => {
    if (core.writing) event.preventDefault();
  });

  await fitScreen();
  status.textContent = "";
  game.removeAttribute("aria-busy");
  window.tovi.core = core;
  window.tovi.painter = painter;
  window.tovi.ready = true;
  schedule();
}

// Resolves once this tab holds the game (tab_lock.js): at once when no other tab plays; else
// when the other tab closes, or lets go after the player chose "Play here".
async function takeTheGame(elsewhere, onTakeOver) {
  const takeBack = sessionStorage.getItem(TAKE_BACK) !== null;
  sessionStorage.removeItem(TAKE_BACK);
  if (!navigator.locks) {
    console.warn("tovi: this browser has no Web Locks; a second tab could play beside this one");
    return null;
  }
  const now = await tabLock.tryTake(onTakeOver);
  if (now) return now;
  const granted = tabLock.wait(onTakeOver);
  const loading = status.textContent;
  status.textContent = "";
  let stopListening = () => {};
  const playHere = () => {
    elsewhere.show(WAITING, null);
    stopListening = tabLock.askToLetGo(() => elsewhere.show(KEPT_THERE, playHere));
  };
  elsewhere.show(OPEN_ELSEWHERE, playHere);
  if (takeBack) playHere();
  const tab = await granted;
  stopListening();
  elsewhere.hide();
  status.textContent = loading;
  return tab;
}

// What the player sees while the game plays in another tab: a line and "Play here" (none
// while the answer of the other tab is awaited), over the page, which takes no input.
class Elsewhere {
  constructor() {
    this.box = document.getElementById("elsewhere");
    this.line = document.getElementById("elsewhere-line");
    this.button = document.getElementById("play-here");
    this.onPlayHere = null;
    this.button.addEventListener("click", () => this.onPlayHere?.());
  }

  show(line, onPlayHere) {
    this.line.textContent = line;
    this.onPlayHere = onPlayHere;
    this.button.hidden = !onPlayHere;
    this.box.hidden = false;
    game.inert = true;
    if (onPlayHere) this.button.focus();
  }

  hide() {
    this.box.hidden = true;
    game.inert = false;
  }
}

// The simulated rewarded ad over the canvas, for a screen reader: its countdown as text and
// its close control as a button on the painted "Close"; the scene's elements are out of reach
// under it, as the painted game is.
class AdLayer {
  constructor(scene, onClose) {
    this.scene = scene;
    this.layer = document.getElementById("adlayer");
    this.text = document.getElementById("adtext");
    this.close = document.getElementById("adclose");
    this.middle = null;
    this.close.addEventListener("click", () => this.middle && onClose(this.middle));
  }

  show(ad, pixelRatio) {
    this.layer.hidden = !ad;
    this.scene.hidden = !!ad;
    this.scene.inert = !!ad;
    if (!ad) {
      this.middle = null;
      return;
    }
    const line = `Advertisement: ${ad.secondsShown} seconds. The reward comes when the ` +
                 "countdown ends.";
    if (this.text.textContent !== line) this.text.textContent = line;
    const [x, y, w, h] = ad.close;
    this.middle = { x: x + w / 2, y: y + h / 2 };
    Object.assign(this.close.style, { left: `${x / pixelRatio}px`, top: `${y / pixelRatio}px`,
                                      width: `${w / pixelRatio}px`,
                                      height: `${h / pixelRatio}px` });
  }
}

// "Copy save" and "Paste save", shown with the game's settings: the save file's text (Base64,
// the same bytes as the desktop's file) to and from the clipboard, so that progress moves
// between a phone and a desktop. A pasted text that is not a save is refused and nothing
// changes; a good one replaces the save and the game starts again on it.
const SETTINGS = "SettingsPopup/";
class SaveBar {
  constructor(core) {
    this.core = core;
    this.bar = document.getElementById("savebar");
    this.line = document.getElementById("saveline");
    document.getElementById("copy-save").addEventListener("click", () => this.copy());
    document.getElementById("paste-save").addEventListener("click", () => this.paste());
  }

  follow(reply) {
    const open = reply.objects.some((item) => item.path.startsWith(SETTINGS));
    if (open === !this.bar.hidden) return;
    this.bar.hidden = !open;
    this.line.textContent = "";
  }

  async copy() {
    await this.core.flush();
    const text = this.core.saveText();
    if (!text) {
      this.line.textContent = "There is no save yet: clear a level first.";
      return;
    }
    try {
      await navigator.clipboard.writeText(text);
      this.line.textContent = "Your save is copied: paste it in Tovi Quiz on your other device.";
    } catch (error) {
      this.line.textContent = `The save could not be copied: ${error.message}`;
    }
  }

  async paste() {
    let text;
    try {
      text = await navigator.clipboard.readText();
    } catch (error) {
      this.line.textContent = `The clipboard could not be read: ${error.message}`;
      return;
    }
    const answer = await this.core.replaceSave(text);
    if (!answer.ok) {
      this.line.textContent = `The pasted text is not a Tovi Quiz save (${answer.error}); ` +
                              "your progress is as it was.";
      return;
    }
    location.reload();
  }
}

// What a reply asks of the platform: links to open (the web's own kinds only, in a new tab).
// The game's end (reply.quit) is QuitAsk's.
function follow(reply) {
  for (const url of reply.urls ?? [])
    if (/^https?:/i.test(url)) open(url, "_blank", "noopener");
    else console.warn(`tovi: not opened, not a web address: ${url}`);
}

// Quit in the page: a page cannot close its tab, so it asks first ("Keep playing" takes the game
// back where it was), and then ends the game for good: a line over the dimmed page, which takes
// no further input. Its buttons take a press only after the settle time of the game's own
// controls, so that a double tap on Quit does not answer the question too.
class QuitAsk {
  constructor(onStay, onLeave) {
    this.box = document.getElementById("quit");
    this.line = document.getElementById("quit-line");
    this.stay = document.getElementById("quit-stay");
    this.leave = document.getElementById("quit-leave");
    this.asking = false;
    this.settledAt = 0;
    const settled = () => performance.now() >= this.settledAt;
    // A held key's repeats press nothing here either, and the tap that asked (its mouse events
    // come after it, over the dimmed page) leaves the focus on the question.
    this.box.addEventListener("keydown", (event) => {
      if (event.repeat) event.preventDefault();
    });
    addEventListener("mousedown", (event) => {
      if (this.asking && !this.box.contains(event.target)) event.preventDefault();
    }, { capture: true });
    this.stay.addEventListener("click", () => {
      if (!this.asking || !settled()) return;
      this.asking = false;
      this.box.hidden = true;
      game.inert = false;
      onStay();
    });
    this.leave.addEventListener("click", () => {
      if (!this.asking || !settled()) return;
      this.asking = false;
      this.line.textContent = "Tovi Quiz has ended. Your progress is saved; you can close this tab.";
      this.stay.hidden = this.leave.hidden = true;
      window.tovi.ended = true;
      onLeave();
    });
  }

  // Asks, once for each Quit, with the game's settle time in milliseconds.
  ask(settleMs) {
    if (this.asking || window.tovi.ended) return;
    this.asking = true;
    this.settledAt = performance.now() + settleMs;
    window.tovi.quitSettledAt = this.settledAt;  // what a test waits for before it answers
    this.line.textContent = "Quit Tovi Quiz? Your progress is saved.";
    this.stay.hidden = this.leave.hidden = false;
    this.box.hidden = false;
    game.inert = true;
    this.stay.focus();
  }
}

function fail(error) {
  // A refused pack: each of the check's errors, with its place.
  status.textContent = error.errors ? `The pack was refused: ${error.errors.join("\n")}`
                                    : `Tovi Quiz stopped: ${error.message}`;
  // What a player can do then: open another pack, or go back to the built-in one.
  if (new URLSearchParams(location.search).has("pack")) {
    for (const id of ["copy-save", "paste-save"]) document.getElementById(id).hidden = true;
    document.getElementById("savebar").hidden = false;
  }
  console.error(`tovi: ${error.stack ?? error}`);
}

main().catch(fail);
