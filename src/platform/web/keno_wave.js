// The AudioWorklet of the web game's sound (audioWorklet.addModule from keno_web.js): it
// plays the wave as the game renders it, blocks of samples placed at their frame of the audio
// context, silence where there is none; a block replaces what earlier blocks held from its
// frame on.
class KenoWave extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.port.onmessage = e => {
      const m = e.data;
      for (const b of this.blocks)
        if (b.frame + b.samples.length > m.frame) b.samples = b.samples.subarray(0, Math.max(0, m.frame - b.frame));
      this.blocks.push(m);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0], from = currentFrame, to = from + out.length;
    while (this.blocks.length && this.blocks[0].frame + this.blocks[0].samples.length <= from) this.blocks.shift();
    for (const b of this.blocks) {
      if (b.frame >= to) break;
      for (let f = Math.max(from, b.frame); f < Math.min(to, b.frame + b.samples.length); ++f) out[f - from] = b.samples[f - b.frame];
    }
    return true;
  }
}

registerProcessor("keno-wave", KenoWave);
