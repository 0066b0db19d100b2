#!/usr/bin/env python3
"""Checks the launcher's resource ids as resources/resource.h defines them.

Every #define in the header is an id of one kind, told by its prefix; two ids
of one kind with the same value collide (two controls of the dialog, two
strings of the string table, two pictures) and fail the check. The dialog's
start button is the system's IDOK (1), so no control id may be 1 or 2. A
define with no known prefix, or whose value is not a number, fails too: a new
id is checked from the day it is written, not when someone remembers to list it.

usage: resource_ids.py HEADER
"""
import re
import sys

DEFINE = re.compile(r'^\s*#\s*define\s+(\w+)\s*(.*?)\s*(//.*)?$')

# Prefix -> the kind whose ids must be distinct. The skin (type "PNG") and the
# button strips (type "GIF") are loaded by one loader that takes a number, so
# they share one kind.
KINDS = (
    ('IDD_', 'dialog template'),
    ('IDR_PNG_', 'picture'),
    ('IDR_GIF_', 'picture'),
    ('IDR_', 'icon'),
    ('IDC_', 'control'),
    ('IDS_', 'string'),
    ('IDT_', 'timer'),
)
# The system's ids that the dialog uses for its own controls.
RESERVED = {'control': {1: 'IDOK', 2: 'IDCANCEL'}}


def kind_of(name):
    for prefix, kind in KINDS:
        if name.startswith(prefix):
            return kind
    return None


def check(path):
    problems, seen, count = [], {}, 0
    with open(path, encoding='utf-8') as header:
        for number, line in enumerate(header, 1):
            match = DEFINE.match(line)
            if not match:
                continue
            name, value = match.group(1), match.group(2)
            kind = kind_of(name)
            where = f'{path}:{number}'
            if kind is None:
                problems.append(f'{where}: {name} has no known id prefix')
                continue
            try:
                number_value = int(value, 0)
            except ValueError:
                problems.append(f'{where}: {name} is not a plain number ({value!r})')
                continue
            count += 1
            owners = seen.setdefault(kind, {})
            reserved = RESERVED.get(kind, {}).get(number_value)
            if reserved:
                problems.append(f'{where}: {kind} id {name} = {number_value} collides with {reserved}')
            if number_value in owners:
                problems.append(f'{where}: {kind} id {name} = {number_value} collides with '
                                f'{owners[number_value]}')
            else:
                owners[number_value] = name
    return count, problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    count, problems = check(argv[1])
    for problem in problems:
        print(problem)
    print(f'{count} resource id(s) read, {len(problems)} problem(s)')
    return 1 if problems or count == 0 else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
