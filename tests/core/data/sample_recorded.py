#!/usr/bin/env python3
"""Copies the recorded provider answers into recorded/, sampling the large lists.

Small answers are copied byte for byte. A list answer above 64 KiB keeps, in their original
order and with their original bytes (escapes included), its first 30 elements, every 50th
element, and the first 10 elements that hold a \\u escape and the first 10 whose category_id
is null. Usage: sample_recorded.py SOURCE_DIR (the folder holding one folder per provider).
"""
import json
import pathlib
import sys

LIMIT = 64 * 1024


def element_spans(text):
    decoder = json.JSONDecoder()
    position = text.index("[") + 1
    spans = []
    while True:
        while text[position] in " \t\r\n,":
            position += 1
        if text[position] == "]":
            return spans
        _, end = decoder.raw_decode(text, position)
        spans.append((position, end))
        position = end


def sample(text):
    spans = element_spans(text)
    raw = [text[start:end] for start, end in spans]
    keep = set(range(min(30, len(raw)))) | set(range(0, len(raw), 50))
    escaped = [i for i, element in enumerate(raw) if "\\u" in element][:10]
    null_category = [i for i, element in enumerate(raw) if '"category_id":null' in element][:10]
    keep |= set(escaped) | set(null_category)
    return "[" + ",".join(raw[i] for i in sorted(keep)) + "]", len(raw), len(keep)


def main():
    source = pathlib.Path(sys.argv[1])
    target = pathlib.Path(__file__).resolve().parent / "recorded"
    for answer in sorted(source.glob("*/get_*.json")):
        text = answer.read_text(encoding="utf-8")
        destination = target / answer.parent.name / answer.name
        destination.parent.mkdir(parents=True, exist_ok=True)
        if len(text.encode("utf-8")) <= LIMIT or not text.lstrip().startswith("["):
            destination.write_text(text, encoding="utf-8")
            continue
        sampled, total, kept = sample(text)
        destination.write_text(sampled, encoding="utf-8")
        print(f"{answer.parent.name}/{answer.name}: kept {kept} of {total}")


if __name__ == "__main__":
    main()
