// The pack's sounds through Web Audio, as the window plays them (frontend/sdl/audio_output.h):
// the looping source that plays is the music, one stream at its source's volume, going on
// across scenes while its object lives; every other source plays its clip from the start each
// time its count of plays grows. Clips are the pack's files ("sounds/chime.wav"), which live
// beside the page rather than in the core: each is fetched when it first plays (kept by the
// service worker for offline play) and decoded once. Browsers let a page make sound only after the player has touched it,
// so the first tap starts the context (and the music that was waiting for it); a hidden page
// is silent until it shows again. A clip that cannot be decoded plays silent, said once.
export class Sound {
  constructor() {
    this.context = null;
    this.plays = new Map();  // audio source path -> the count of plays already heard
    this.buffers = new Map();  // clip -> Promise of an AudioBuffer, or of null
    this.music = null;  // { clip, node, gain }
    this.wantedMusic = null;  // { clip, volume } of the looping source that plays
    this.clipsPlayed = 0;
    this.ended = false;  // the game went to another tab: this page stays silent
    document.addEventListener("visibilitychange", () => {
      if (!this.context || this.ended) return;
      if (document.hidden) this.context.suspend();
      else this.context.resume();
    });
  }

  // From the first tap's handler (a user gesture).
  unlock() {
    if (this.ended) return;
    if (!this.context) {
      this.context = new AudioContext();
      this.playMusic();
    }
    if (this.context.state === "suspended" && !document.hidden) this.context.resume();
  }

  // Silence for good: the game plays in another tab now.
  end() {
    this.ended = true;
    this.context?.close();
  }

  get state() {
    return this.context ? this.context.state : "none";
  }

  get musicClip() {
    return this.music?.clip ?? "";
  }

  // The core's audio sources (tovi_sounds): plays what was started since the last look.
  follow(sources) {
    let music = null;
    for (const source of sources) {
      if (source.loop) {
        if (source.playing && source.clip && !music) music = { clip: source.clip,
                                                               volume: source.volume };
        continue;
      }
      const heard = this.plays.get(source.path);
      this.plays.set(source.path, source.plays);
      if (heard === undefined || source.plays <= heard || !source.playing || !source.clip)
        continue;
      this.playClip(source.clip, source.volume);
    }
    this.wantedMusic = music;
    this.playMusic();
  }

  buffer(clip) {
    let buffer = this.buffers.get(clip);
    if (!buffer) {
      buffer = fetch(clip)
        .then((response) => {
          if (!response.ok) throw new Error(`the server answered ${response.status}`);
          return response.arrayBuffer();
        })
        .then((bytes) => this.context.decodeAudioData(bytes))
        .catch((error) => {
          console.warn(`tovi: the sound "${clip}" cannot be played (${error.message}): it ` +
                       "plays silent.");
          return null;
        });
      this.buffers.set(clip, buffer);
    }
    return buffer;
  }

  async playClip(clip, volume) {
    if (!this.context || this.context.state === "closed") return;
    const buffer = await this.buffer(clip);
    if (!buffer) return;
    const node = this.context.createBufferSource();
    node.buffer = buffer;
    const gain = this.context.createGain();
    gain.gain.value = volume;
    node.connect(gain).connect(this.context.destination);
    node.start();
    this.clipsPlayed++;
  }

  // Starts, changes, turns or stops the music to what the sources want.
  async playMusic() {
    const wanted = this.wantedMusic;
    if (this.music && (!wanted || wanted.clip !== this.music.clip)) {
      this.music.node.stop();
      this.music = null;
    }
    if (!wanted || !this.context) return;
    if (this.music) {
      this.music.gain.gain.value = wanted.volume;
      return;
    }
    const buffer = await this.buffer(wanted.clip);
    if (!buffer || this.music || this.wantedMusic?.clip !== wanted.clip) return;
    const node = this.context.createBufferSource();
    node.buffer = buffer;
    node.loop = true;
    const gain = this.context.createGain();
    gain.gain.value = this.wantedMusic.volume;
    node.connect(gain).connect(this.context.destination);
    node.start();
    this.music = { clip: wanted.clip, node, gain };
  }
}
