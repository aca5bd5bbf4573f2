// Sound through Web Audio. Browsers let a page make sound only after the player has touched
// it, so the first tap starts the context; a hidden page is silent until it shows again.
// The clips themselves come with the pack; until then a clear's chime is made here.
export class Sound {
  constructor() {
    this.context = null;
    this.plays = new Map();  // audio source path -> the count of plays already heard
    document.addEventListener("visibilitychange", () => {
      if (!this.context) return;
      if (document.hidden) this.context.suspend();
      else this.context.resume();
    });
  }

  // From the first tap's handler (a user gesture).
  unlock() {
    if (!this.context) this.context = new AudioContext();
    if (this.context.state === "suspended" && !document.hidden) this.context.resume();
  }

  get state() {
    return this.context ? this.context.state : "none";
  }

  // The core's audio sources (tovi_sounds): plays what was started since the last look.
  follow(sources) {
    for (const source of sources) {
      const heard = this.plays.get(source.path);
      this.plays.set(source.path, source.plays);
      if (heard === undefined || source.plays <= heard || !source.playing) continue;
      if (source.clip === "chime") this.chime(source.volume);
    }
  }

  chime(volume) {
    if (!this.context || this.context.state !== "running") return;
    const start = this.context.currentTime;
    [659.25, 987.77].forEach((frequency, i) => {
      const oscillator = this.context.createOscillator();
      const gain = this.context.createGain();
      const at = start + i * 0.12;
      oscillator.frequency.value = frequency;
      gain.gain.setValueAtTime(0.0001, at);
      gain.gain.exponentialRampToValueAtTime(0.25 * volume, at + 0.02);
      gain.gain.exponentialRampToValueAtTime(0.0001, at + 0.5);
      oscillator.connect(gain).connect(this.context.destination);
      oscillator.start(at);
      oscillator.stop(at + 0.5);
    });
  }
}
