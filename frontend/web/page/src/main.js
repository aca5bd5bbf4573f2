// The page: starts the core on the stored files, lists the scene, runs frames while the page
// is shown, plays sound after the first tap and keeps the build for offline play.
import { Core } from "./core.js";
import { SaveStore } from "./save_store.js";
import { SceneList } from "./ui.js";
import { Sound } from "./audio.js";

const status = document.getElementById("status");
const game = document.getElementById("game");
const sound = new Sound();
const STORE_FAILED = "Your progress could not be stored in this browser; it is tried again " +
                     "with your next move.";
window.tovi = { sound, ready: false };

function screen() {
  const scale = window.devicePixelRatio || 1;
  return { cmd: "screen", width: Math.round(innerWidth * scale),
           height: Math.round(innerHeight * scale) };
}

async function main() {
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch((error) =>
      console.warn(`tovi: no offline copy: ${error.message}`));

  const store = await SaveStore.open();
  const core = await Core.start({
    store,
    onLog: (line) => console.log(`tovi: ${line}`),
    onStoreFailed: () => {
      status.textContent = STORE_FAILED;
    },
  });
  let changed = true;  // a command ran since the scene was last listed
  const send = (command) => {
    core.command(command).then((reply) => {
      follow(reply);
      changed = true;
      schedule();
    }, fail);
  };
  const list = new SceneList(document.getElementById("scene"),
                             document.getElementById("announce"), send);
  list.show(await core.command(screen()));
  addEventListener("resize", () => send(screen()));
  addEventListener("pointerdown", () => sound.unlock(), { capture: true });
  addEventListener("keydown", () => sound.unlock(), { capture: true });

  // Frames at the display's pace while the page is shown, none while it is hidden.
  let scheduled = false;
  let last = performance.now();
  function schedule() {
    if (scheduled || document.hidden) return;
    scheduled = true;
    requestAnimationFrame(frame);
  }
  async function frame(now) {
    const seconds = Math.min(0.1, Math.max(0, (now - last) / 1000));
    last = now;
    try {
      const reply = await core.frame(seconds);
      if (!core.storeFailed && status.textContent === STORE_FAILED) status.textContent = "";
      if (reply || changed) {
        changed = false;
        const shown = reply ?? (await core.command({ cmd: "state" }));
        follow(shown);
        list.show(shown);
        sound.follow(core.sounds());
      }
    } catch (error) {
      fail(error);  // the game stops here rather than play on with progress it cannot keep
      return;
    }
    scheduled = false;
    schedule();
  }
  // Every save is durable before its reply comes back, so a page that goes away has at most
  // the write of the last moment in flight: hiding waits for it, and closing the tab during it
  // asks the player to stay.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) core.flush();
    else {
      last = performance.now();
      schedule();
    }
  });
  addEventListener("beforeunload", (event) => {
    if (core.writing) event.preventDefault();
  });

  status.textContent = "";
  game.removeAttribute("aria-busy");
  window.tovi.core = core;
  window.tovi.ready = true;
  schedule();
}

// What a reply asks of the platform: links to open (the web's own kinds only, in a new tab)
// and the game's end, which a page cannot do for the player.
function follow(reply) {
  for (const url of reply.urls ?? [])
    if (/^https?:/i.test(url)) open(url, "_blank", "noopener");
    else console.warn(`tovi: not opened, not a web address: ${url}`);
  if (reply.quit) status.textContent = "The game has ended; you can close this tab.";
}

function fail(error) {
  status.textContent = `Tovi Quiz stopped: ${error.message}`;
  console.error(`tovi: ${error.stack ?? error}`);
}

main().catch(fail);
