#!/usr/bin/python3
"""Intelligibility, part two: decodes the WAV files that bench_speech_intelligibility wrote with pocketsphinx
(Debian's python3-pocketsphinx and pocketsphinx-en-us), with a grammar whose only alternatives are the
strings themselves, and prints each voice's sentence accuracy: the share of strings decoded as exactly
the string that was spoken.

    intelligibility.py OUT_DIR [--target PERCENT] [--voice FOLDER]

The first voice in OUT_DIR/voices.txt is the one the target applies to (the voice in use after start-up);
a miss is printed, like the other benchmarks' misses.
"""

import argparse
import os
import re
import sys
import tempfile
import wave

MODEL = "/usr/share/pocketsphinx/model/en-us"
ONES = "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen " \
       "sixteen seventeen eighteen nineteen".split()
TENS = "twenty thirty forty fifty sixty seventy eighty ninety".split()


def number_words(n):
    if n < 20:
        return ONES[n]
    if n < 100:
        return TENS[n // 10 - 2] + ("" if n % 10 == 0 else " " + ONES[n % 10])
    return " ".join(ONES[int(d)] for d in str(n))


def words_of(text):
    """The spoken words of a string, as the dictionary spells them."""
    text = text.lower().replace("\u2019", "'")
    text = re.sub(r"\d+", lambda m: " " + number_words(int(m.group())) + " ", text)
    return re.findall(r"[a-z]+(?:'[a-z]+)?", text)


def load_dictionary():
    entries = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for line in f:
            word, _, phones = line.strip().partition(" ")
            entries.setdefault(re.sub(r"\(\d+\)$", "", word), []).append((word, phones))
    return entries


def decoder_for(sentences, workdir):
    from pocketsphinx import Decoder

    dictionary = load_dictionary()
    used = sorted({w for s in sentences for w in s})
    missing = [w for w in used if w not in dictionary]
    if missing:
        print("words missing from the dictionary (their strings cannot be recognised): " + " ".join(missing))
    dict_path = os.path.join(workdir, "words.dict")
    with open(dict_path, "w", encoding="utf-8") as f:
        for w in used:
            for spelling, phones in dictionary.get(w, []):
                f.write(spelling + " " + phones + "\n")
    alternatives = sorted({" ".join(s) for s in sentences if s and not any(w in missing for w in s)})
    grammar_path = os.path.join(workdir, "strings.gram")
    with open(grammar_path, "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar strings;\npublic <string> = " + " | ".join(alternatives) + " ;\n")
    config = Decoder.default_config()
    config.set_string("-hmm", os.path.join(MODEL, "en-us"))
    config.set_string("-dict", dict_path)
    config.set_string("-jsgf", grammar_path)
    config.set_string("-logfn", os.devnull)
    return Decoder(config)


def decode(decoder, path):
    with wave.open(path, "rb") as w:
        if w.getframerate() != 16000 or w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(path + ": not 16 kHz mono 16-bit")
        pcm = w.readframes(w.getnframes())
    decoder.start_utt()
    decoder.process_raw(pcm, False, True)
    decoder.end_utt()
    hyp = decoder.hyp()
    return hyp.hypstr.split() if hyp else []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("--target", type=float, default=96.0)
    parser.add_argument("--misses", action="store_true", help="list the strings that were not recognised")
    args = parser.parse_args()

    with open(os.path.join(args.out_dir, "strings.txt"), encoding="utf-8") as f:
        strings = [line.rstrip("\n") for line in f]
    with open(os.path.join(args.out_dir, "voices.txt"), encoding="utf-8") as f:
        voices = [line.rstrip("\n").split("\t", 1) for line in f if line.strip()]
    sentences = [words_of(s) for s in strings]

    with tempfile.TemporaryDirectory() as workdir:
        decoder = decoder_for(sentences, workdir)
        for index, (folder, description) in enumerate(voices):
            right = 0
            misses = []
            for i, expected in enumerate(sentences):
                heard = decode(decoder, os.path.join(args.out_dir, folder, "%d.wav" % i))
                if heard == expected:
                    right += 1
                else:
                    misses.append((strings[i], " ".join(heard)))
            accuracy = 100.0 * right / len(sentences)
            line = "sentence accuracy, %s: %.1f%% (%d of %d)" % (description, accuracy, right, len(sentences))
            if index == 0:
                line += "  target >= %.0f%%%s" % (args.target, "" if accuracy >= args.target else "  MISSED")
            print(line)
            if args.misses:
                for said, heard in misses:
                    print("    %r heard as %r" % (said, heard))
    return 0


if __name__ == "__main__":
    sys.exit(main())
