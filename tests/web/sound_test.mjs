// The tones in headless Chromium, read back by an AnalyserNode on the worklet's output while
// the game draws: an audible tone at its own frequency, the 30000 Hz pacing tones silent, and
// every tone, heard or not, taking its time, so that the draw lasts its tones' sum.
//   node sound_test.mjs WEB_FOLDER
import { barIs, check, kBetBar, kMainBar, launch, loadPuppeteer, open, serve, slotPoint, until } from "./harness.mjs";

const folder = process.argv[2];
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);

// In the page: samples of the wave every 5 ms, each with the audio context's frame then (the
// end of what the analysers hold), its peak level over the last 256 frames and the frequency
// of its strongest bin over the last 2048 (interpolated).
function listen() {
  const w = Module.kenoWeb;
  const level = w.audio.createAnalyser(), spectrum = w.audio.createAnalyser();
  level.fftSize = 256;
  spectrum.fftSize = 2048;
  spectrum.smoothingTimeConstant = 0;
  w.node.connect(level);
  w.node.connect(spectrum);
  const wave = new Float32Array(level.fftSize), bins = new Float32Array(spectrum.frequencyBinCount);
  window.heard = [];
  setInterval(() => {
    level.getFloatTimeDomainData(wave);
    spectrum.getFloatFrequencyData(bins);
    let top = 1;
    for (let i = 2; i < bins.length - 1; ++i) if (bins[i] > bins[top]) top = i;
    const [a, b, c] = [bins[top - 1], bins[top], bins[top + 1]];
    const shift = (a - c) / (2 * (a - 2 * b + c)) || 0;
    heard.push({ frame: w.audio.currentTime * w.audio.sampleRate, level: wave.reduce((m, v) => Math.max(m, Math.abs(v)), 0),
                 hz: (top + shift) * w.audio.sampleRate / spectrum.fftSize });
  }, 5);
}

try {
  const page = await open(browser, url);
  await page.keyboard.press("Enter");  // the first key also lets the sound start
  await barIs(page, "the bet menu", kBetBar);
  await page.waitForFunction(() => Module.kenoWeb.node && Module.kenoWeb.audio.state === "running");
  await page.evaluate(listen);
  await page.keyboard.press("2");
  await barIs(page, "the main menu", kMainBar);
  const first = await page.evaluate(() => Module.kenoWeb.tones.length);
  await page.keyboard.press("s");
  const slots = Array.from({ length: 20 }, (_, k) => slotPoint(k + 1));
  await until(page, "the end of the draw", s => s.every(p => [4, 9].includes(kenoColor(...p))) && Module.kenoWeb.waitingForInput, slots);
  const { tones, heard } = await page.evaluate(f => ({ tones: Module.kenoWeb.tones.slice(f), heard: window.heard }), first);
  check(tones.every(t => t[4] >= 0), "a tone was not placed on the audio clock");

  // The samples whose analyser window of `span` frames lies inside a tone's frames, `margin`
  // frames clear of its edges: the 2 ms ramps and the step filter's delay of 24 frames, and
  // the 512 frames by which the analysers and the audio clock disagree (Chromium renders
  // headless audio four quanta at a time).
  const margin = 700;
  const during = (tone, span) => heard.filter(h => h.frame - span >= tone[4] + margin && h.frame <= tone[4] + tone[2] * 0.048 - margin);
  const audible = tones.filter(t => t[1] === 450);
  const measured = audible.flatMap(t => during(t, 2048));
  check(measured.length >= 3, `only ${measured.length} spectra fell inside the 450 Hz tones`);
  for (const h of measured) check(Math.abs(h.hz - 450) < 10 && h.level > 0.15, `a 450 Hz tone read as ${h.hz.toFixed(1)} Hz at level ${h.level.toFixed(3)}`);

  const pacing = tones.filter(t => t[1] > 20000);
  check(pacing.length >= 5, `only ${pacing.length} pacing tones`);
  const quiet = pacing.flatMap(t => during(t, 256));
  check(quiet.length >= 5, `only ${quiet.length} samples inside the pacing tones`);
  for (const h of quiet) check(h.level < 1e-4, `a 30000 Hz tone sounded at level ${h.level}`);

  // Back-to-back on the audio clock too: each tone's frames start where the last one's end.
  for (let i = 1; i < tones.length; ++i) {
    const gap = tones[i][4] - (tones[i - 1][4] + Math.round(tones[i - 1][2] * 0.048));
    check(Math.abs(gap) <= 1, `tone ${i} was placed ${gap} frames off its predecessor's end`);
  }

  // Every tone takes its time: each starts where the one before it ends, and the draw's wall
  // time is its tones' sum.
  for (let i = 1; i < tones.length; ++i) {
    const late = tones[i][0] - (tones[i - 1][0] + tones[i - 1][2] / 1000);
    check(Math.abs(late) < 5, `tone ${i} (${tones[i][1]} Hz) started ${late.toFixed(2)} ms off its predecessor's end`);
  }
  // A late wake delays a tone's start call, never its place, as long as it is shorter than a tone.
  const woke = Math.max(...tones.map(t => t[3] - t[0]));
  check(woke < 50, `a tone was started ${woke.toFixed(1)} ms after its time`);
  const sum = tones.reduce((s, t) => s + t[2] / 1000, 0);
  const wall = tones.at(-1)[0] + tones.at(-1)[2] / 1000 - tones[0][0];
  check(Math.abs(wall / sum - 1) < 0.005, `the draw took ${wall.toFixed(1)} ms for ${sum.toFixed(1)} ms of tones`);
  console.log(`${tones.length} tones, ${sum.toFixed(1)} ms of them in ${wall.toFixed(1)} ms (each started at most ` +
              `${woke.toFixed(1)} ms after its time); 450 Hz read as ` +
              `${measured.map(h => h.hz.toFixed(1)).join(", ")}; ${quiet.length} samples of 30000 Hz tones silent`);
} finally {
  await browser.close();
  server.close();
}
