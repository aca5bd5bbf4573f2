// One tab plays at a time: the tab that plays holds the Web Lock LOCK (navigator.locks) of the
// site, which the browser lets go when the tab closes. Two tabs that both played would each
// write their own progress over the other's. A tab that finds the lock held waits in its queue
// and may ask the tab that plays to let go, on the BroadcastChannel CHANNEL; that tab first
// stores what it has (and refuses while the browser will not store it), then lets go.
const LOCK = "tovi-game";
const CHANNEL = "tovi-game";
const TAKE_OVER = "take over";
const REFUSED = "refused";

// Asks for the lock; resolves to a Game once it is this tab's, or to null when `ifAvailable`
// is set and another tab holds it. `onTakeOver` (below) answers another tab that asks for it.
function request(options, onTakeOver) {
  return new Promise((resolve, reject) => {
    navigator.locks.request(LOCK, options, (lock) => {
      if (!lock) return resolve(null);
      return new Promise((release) => resolve(new Game(release, onTakeOver)));
    }).catch(reject);
  });
}

// The lock held. `onTakeOver` decides whether another tab that asked gets the game: it
// resolves to true once this tab has stopped and stored everything, to false to keep it; a
// tab whose game failed (it rejects) lets go.
class Game {
  constructor(release, onTakeOver) {
    this.release = release;
    this.channel = new BroadcastChannel(CHANNEL);
    this.handing = false;
    this.channel.onmessage = async (event) => {
      if (event.data !== TAKE_OVER || this.handing) return;
      this.handing = true;
      const handed = await onTakeOver().catch(() => true);
      this.handing = false;
      if (!handed) {
        this.channel.postMessage(REFUSED);
        return;
      }
      this.channel.close();
      this.release();
    };
  }
}

// The lock at once, or null while another tab holds it.
export function tryTake(onTakeOver) {
  return request({ ifAvailable: true }, onTakeOver);
}

// Waits in the lock's queue: resolves to the Game once the tab that holds it closes or lets go.
export function wait(onTakeOver) {
  return request({}, onTakeOver);
}

// Asks the tab that plays to let go. `onRefused` is called when it keeps the game because the
// browser did not store its progress. Returns what stops listening for that answer.
export function askToLetGo(onRefused) {
  const channel = new BroadcastChannel(CHANNEL);
  channel.onmessage = (event) => {
    if (event.data !== REFUSED) return;
    channel.close();
    onRefused();
  };
  channel.postMessage(TAKE_OVER);
  return () => channel.close();
}
