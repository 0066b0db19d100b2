#!/usr/bin/env python3
"""Checks the quoted #include graph of the source tree.

Fails when files in different folders include each other in a circle: a
folder is a layer, and two layers that need each other are one layer split in
two. Includes are resolved against the including file's folder first, then
against each root given, as the build's include roots do.

With --layers it fails as well when the folders right under the roots (src/skin,
tests/unit, tools/artwork), each with all its subfolders, include each other
in a circle, even where no file's includes come back to it.

usage: include_graph.py [--layers] [--skip FOLDER]... ROOT [ROOT ...]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.c', '.rc')


def source_files(roots, skipped):
    for root in roots:
        for folder, subfolders, names in os.walk(root):
            subfolders[:] = [s for s in subfolders
                             if os.path.realpath(os.path.join(folder, s)) not in skipped]
            for name in names:
                if name.endswith(SOURCES):
                    yield os.path.realpath(os.path.join(folder, name))


def resolve(including, target, roots):
    for base in [os.path.dirname(including)] + roots:
        candidate = os.path.realpath(os.path.join(base, target))
        if os.path.isfile(candidate):
            return candidate
    return None  # a system or generated header


def include_graph(roots, skipped):
    graph = {}
    for path in source_files(roots, skipped):
        with open(path, encoding='utf-8', errors='replace') as source:
            text = source.read()
        targets = (resolve(path, t, roots) for t in INCLUDE.findall(text))
        graph[path] = sorted({t for t in targets if t and t != path})
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, iterative: the graph's circles, each as a list."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(graph.get(start, ())))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    parent = work[-1][0]
                    low[parent] = min(low[parent], low[node])
                if low[node] == index[node]:
                    component = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        component.append(member)
                        if member == node:
                            break
                    if len(component) > 1:
                        found.append(sorted(component))
            elif child not in index:
                index[child] = low[child] = counter
                counter += 1
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(graph.get(child, ()))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])
    return found


def layer_of(path, roots):
    """The folder right under the root that holds `path`, or None."""
    for root in roots:
        relative = os.path.relpath(path, root)
        if not relative.startswith(os.pardir) and os.sep in relative:
            return os.path.join(root, relative.split(os.sep)[0])
    return None


def layer_graph(graph, roots):
    """The layers' graph, with one file include that makes each edge."""
    layers, witnesses = {}, {}
    for path, targets in graph.items():
        source = layer_of(path, roots)
        for target in targets:
            destination = layer_of(target, roots)
            if source and destination and source != destination:
                layers.setdefault(source, set()).add(destination)
                witnesses.setdefault((source, destination), (path, target))
    return {layer: sorted(targets) for layer, targets in layers.items()}, witnesses


def main(argv):
    args, skipped, layers = argv[1:], set(), False
    while args and args[0] in ('--skip', '--layers'):
        if args[0] == '--layers':
            layers, args = True, args[1:]
        elif len(args) >= 2:
            skipped.add(os.path.realpath(args[1]))
            args = args[2:]
        else:
            break
    roots = [os.path.realpath(r) for r in args]
    if not roots:
        print(__doc__)
        return 2
    graph = include_graph(roots, skipped)
    common = os.path.commonpath(roots)
    failures = 0
    for circle in strongly_connected(graph):
        folders = {os.path.dirname(f) for f in circle}
        if len(folders) > 1:
            failures += 1
            print('include circle across folders:')
            for member in circle:
                print('  ' + os.path.relpath(member, common))
    print(f'{len(graph)} files, {failures} circle(s) across folders')
    if layers:
        layer_edges, witnesses = layer_graph(graph, roots)
        circles = strongly_connected(layer_edges)
        for circle in circles:
            failures += 1
            print('include circle across layers:')
            members = set(circle)
            for (source, destination), (path, target) in sorted(witnesses.items()):
                if source in members and destination in members:
                    print(f'  {os.path.relpath(source, common)} -> {os.path.relpath(destination, common)}: '
                          f'{os.path.relpath(path, common)} includes {os.path.relpath(target, common)}')
        print(f'{len(layer_edges)} layers that include others, {len(circles)} circle(s) across layers')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
