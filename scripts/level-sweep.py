#!/usr/bin/env python3
"""Arranges the four charts in every style and sums up the reports' levels and harmony.

  scripts/level-sweep.py TONKURA SOUNDFONT RATE [--seed N] [--plain] [--out DIR] [--charts NAME...]

Prints per chart: the styles whose melody is buried (rest 6 dB or more louder) in more than
10 % of its frames, that have a part more than 20 dB under the melody, that peak over
0 dBFS, whose accompaniment has fewer than 95 % chord tones or clashes more than 5 % of its
time; the medians; and the five styles with the most buried melody.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHARTS = os.path.join(HERE, "..", "tests", "analysis", "data", "charts")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tonkura")
    parser.add_argument("soundfont")
    parser.add_argument("rate", type=int)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--plain", action="store_true")
    parser.add_argument("--out", default=None, help="folder for the JSON reports")
    parser.add_argument("--charts", nargs="*", default=None, help="only these charts (file names without .txt)")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="level-sweep-")
    subprocess.run([args.tonkura, "library", "build", CHARTS, work], check=True)
    for song in sorted(f for f in os.listdir(work) if f.endswith(".mwd")):
        chart = song[:-4]
        if args.charts and chart not in args.charts:
            continue
        command = [args.tonkura, "arrange", "--all-styles", os.path.join(work, song), os.path.join(work, chart),
                   "--report", "--seed", str(args.seed), "--soundfont", args.soundfont, "--report-rate", str(args.rate)]
        if args.plain:
            command.append("--plain")
        done = subprocess.run(command, capture_output=True, text=True)
        text = done.stdout[done.stdout.index("["):]
        if args.out:
            os.makedirs(args.out, exist_ok=True)
            with open(os.path.join(args.out, chart + ".json"), "w") as out:
                out.write(text)
        styles = json.loads(text)
        level = [s["level"] for s in styles]
        buried = [s for s in styles if s["level"]["buriedShare"] > 0.10]
        quiet = [s for s in styles if s["quietParts"]]
        peaks = [s for s in styles if s["level"]["peakDbfs"] > 0.0]
        tones = [s for s in styles if s["accompanimentChordToneShare"] < 0.95]
        clash = [s for s in styles if s["accompanimentClashShare"] > 0.05]
        print(f"{chart}: {len(styles)} styles; buried>10%: {len(buried)}; parts >20 dB under: {len(quiet)} styles "
              f"({sum(len(s['quietParts']) for s in styles)} parts); peak>0 dBFS: {len(peaks)}; "
              f"chord tones<0.95: {len(tones)}; clash>0.05: {len(clash)}")
        print(f"  medians: melody over rest {statistics.median(l['medianMelodyOverRestDb'] for l in level):.1f} dB, "
              f"buried {statistics.median(l['buriedShare'] for l in level):.3f}, "
              f"peak {statistics.median(l['peakDbfs'] for l in level):.1f} dBFS, "
              f"max peak {max(l['peakDbfs'] for l in level):.1f} dBFS, worst buried "
              f"{max(l['buriedShare'] for l in level):.3f}")
        for s in sorted(styles, key=lambda s: -s["level"]["buriedShare"])[:5]:
            under = {p["channel"]: round(p["levelUnderMelodyDb"], 1) for p in s["parts"] if "levelUnderMelodyDb" in p}
            print(f"  worst: {s['style']}: buried {s['level']['buriedShare']:.2f}, over rest "
                  f"{s['level']['medianMelodyOverRestDb']:.1f} dB, peak {s['level']['peakDbfs']:.1f}, "
                  f"quiet {s['quietParts']}, under melody {under}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
