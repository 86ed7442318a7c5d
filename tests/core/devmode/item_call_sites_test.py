#!/usr/bin/env python3
"""Every read or write of an item that names its type (and size) must name the item's own.

The item access refuses a type or size that differs from the item's, and the typed wrappers turn that
refusal into a silent 0, so a wrong type at a call site loses the value without a word. This check
reads the item list and every call site of the typed functions in source/ and tools/: the item (a
number, a named constant, a loop over constants, or a listed range) and the type and size given must
fit the item. A function that hands its own item parameter to a typed call with a fixed type is typed
itself, and its calls are checked in turn. A call whose item cannot be named fails the check until the
item is named there or listed in KNOWN_ITEMS below with the items it is called with.

    usage: item_call_sites_test.py <repository root>
"""
import os
import re
import sys

# The typed functions: name -> (kind, item argument, type argument or fixed type, size argument).
TYPED = {
    'ctl_GetDDMValue': ('get', 2, 3, None),
    'ctl_SetDDMValue': ('set', 2, 3, None),
    'ddm_SetValue': ('set', 0, 3, 4),
    'dma_SetValue': ('set', 0, 3, 4),
}

# Calls whose item is a row of a table or a computed identifier, by (file, item expression): the items
# (numbers or named constants, checked like a named call), or, where the rows of a description table
# of the sheets or a caller choose the item and its type together, what does.
ROWS = 'a row of the page descriptions, whose control kind and display item go together'
KNOWN_ITEMS = {
    ('source/winnt4.0/ui/sheet/printer_forms.cpp', 'kUserPaperWidthItem + slot'): range(0x1701, 0x1715),
    ('source/winnt4.0/ui/sheet/printer_forms.cpp', 'kUserPaperLengthItem + slot'): range(0x1715, 0x1729),
    ('source/core/upgrade/printer_data_upgrade.cpp', '0x1729 + n'): range(0x1729, 0x173D),
    ('source/winnt4.0/ui/fax/sender/sender_dialog.cpp', 'item.id'): range(0x071B, 0x0720),
    ('source/winnt4.0/ui/framework/insert_position.cpp', 'id'): range(0x072A, 0x073E),
    ('source/winnt4.0/ui/docevent/accounting_rules.cpp', 'rule.item'):
        ['kQmrItemConfirmUser', 'kQmrItemConfirmPassword', 'kQmrItemAccount', 'kQmrItemChargedUser',
         'kQmrItemChargedPassword'],
    ('source/winnt4.0/ui/pages/graphics/profile_tab.cpp', 'record.pathItem'): ['kMonitorPath', 'kImagePath'],
    ('source/win_ddm/dma_item_core.cpp', 'follow.id'): ['kMarginEdge', 'kStapleEdge', 'kPunchEdge'],
    ('source/winnt4.0/ui/framework/edit_control.cpp', 'current->ddmId'): ROWS + ' (a text edit)',
    ('source/winnt4.0/ui/pages/paper/job_type.cpp', 'current->ddmId'): ROWS + ' (the box-number edit)',
    ('source/winnt4.0/ui/fax/send_page/send_page_entry.cpp', 'row->dsp[0].ddmId'): ROWS + ' (a text edit)',
    ('source/winnt4.0/ui/framework/button_file.cpp', 'table.nameItem'): 'a file dialog record\'s text items',
    ('source/winnt4.0/ui/framework/button_file.cpp', 'table.folderItem'): 'a file dialog record\'s text items',
    ('source/winnt4.0/ui/framework/button_file.cpp', 'table.pathItem'): 'a file dialog record\'s text items',
    ('source/core/zolt/fax_destination_items.cpp', 'f.id'): 'the destination fields, each row naming its text or number',
    ('source/win_ddm/dma_record_fields.cpp', 'field.id'): 'the record field rows, each written with its own type',
    ('source/win_ddm/dma_api_item.cpp', 'item.id'): 'an outside caller\'s item, written only once read as text',
    ('source/win_ddm/dma_api_values.cpp', 'item.id'): 'an outside caller\'s item, written only once read as a font',
    ('tools/kvtprint/job_player.cpp', 'id'): 'a job script\'s item: a refusal is the script\'s error',
    ('tools/kvtui/item_values.cpp', 'item'): 'a UI script\'s item: a refusal is the script\'s error',
}

TYPE_SIZE = {'Flag': 4, 'I16': 2, 'U16': 2, 'I32': 4, 'U32': 4, 'Byte': 1, 'LogFontI32': 4}
SIZEOF = {'WORD': 2, 'SHORT': 2, 'USHORT': 2, 'DWORD': 4, 'LONG': 4, 'ULONG': 4, 'BYTE': 1}


def read_items(root):
    text = open(os.path.join(root, 'source/core/devmode/ddm_item_list.h')).read()
    row = re.compile(r'X\((0x[0-9A-Fa-f]+), (\w+), (\w+), (\w+), (\d+), (\d+), (-?\d+), "[^"]*"\)')
    return {int(m.group(1), 16): (m.group(3), m.group(4), m.group(7) != '-1') for m in row.finditer(text)}


def without_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = {}
        for folder in ('source', 'tools'):
            for path, _, names in os.walk(os.path.join(root, folder)):
                for name in names:
                    if name.endswith(('.cpp', '.h')):
                        full = os.path.join(path, name)
                        self.files[os.path.relpath(full, root)] = without_comments(open(full, errors='replace').read())
        self.constants = {f: self._constants(t) for f, t in self.files.items()}
        self.everywhere = {}
        for found in self.constants.values():
            for name, value in found.items():
                self.everywhere.setdefault(name, set()).add(value)
        self.arrays = {f: dict(re.findall(r'constexpr\s+\w+\s+(\w+)\[\]\s*=\s*\{([^}]*)\}', t)) for f, t in self.files.items()}

    @staticmethod
    def _constants(text):
        found = {}
        for m in re.finditer(r'constexpr\s+[\w:]+\s+([^;{(]*=[^;]*);', text):
            for part in m.group(1).split(','):
                named = re.match(r'\s*(\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)\s*$', part)
                if named:
                    found[named.group(1)] = int(named.group(2), 0)
        return found

    def values(self, file, expression):
        """The items of an expression that names them: a number, a constant, or a choice of two."""
        choice = re.match(r'^[^?]+\?([^:]+):(.+)$', expression)
        parts = [choice.group(1), choice.group(2)] if choice else [expression]
        found = [self.value(file, part) for part in parts]
        return None if None in found else found

    def value(self, file, expression):
        expression = expression.strip()
        cast = re.match(r'^static_cast<\w+>\((.*)\)$', expression)
        if cast:
            expression = cast.group(1).strip()
        if re.match(r'^(0x[0-9A-Fa-f]+|\d+)$', expression):
            return int(expression, 0)
        if expression in self.constants[file]:
            return self.constants[file][expression]
        values = self.everywhere.get(expression, set())
        return next(iter(values)) if len(values) == 1 else None

    def loop_items(self, file, text, at, name):
        """The items a loop variable or a local constant takes, when they are constants."""
        before = text[max(0, at - 3000):at]
        over = list(re.finditer(r'for\s*\(\s*(?:const\s+)?\w+\s+' + name + r'\s*:\s*(\{[^}]*\}|\w+)\s*\)', before))
        if over:
            source = over[-1].group(1)
            parts = source.strip('{}').split(',') if source.startswith('{') else self.arrays[file].get(source, '').split(',')
            values = [self.value(file, p) for p in parts if p.strip()]
            return values if values and None not in values else None
        counted = list(re.finditer(r'for\s*\(\s*\w+\s+' + name + r'\s*=\s*([^;]+);\s*' + name + r'\s*(<=|<)\s*([^;]+);', before))
        if counted:
            first, last = self.value(file, counted[-1].group(1)), self.value(file, counted[-1].group(3))
            if first is None or last is None:
                return None
            return list(range(first, last + 1 if counted[-1].group(2) == '<=' else last))
        local = list(re.finditer(r'\bconst\s+(?:DDMID|WORD|DWORD|auto)\s+' + name + r'\s*=\s*([^;]+);', before))
        if local:
            v = self.value(file, local[-1].group(1))
            return None if v is None else [v]
        return None


def arguments(text, start):
    """The arguments of the call whose '(' ends just before start; None when unbalanced."""
    depth, current, found = 0, '', []
    for ch in text[start:]:
        if ch in '([{':
            depth += 1
        elif ch in ')]}':
            if depth == 0:
                found.append(current.strip())
                return found
            depth -= 1
        if ch == ',' and depth == 0:
            found.append(current.strip())
            current = ''
        else:
            current += ch
    return None


def function_bodies(text):
    """(start, end, name, parameter names) of every function body of the text."""
    bodies, stack = [], []
    for m in re.finditer(r'[{}]', text):
        if m.group(0) == '{':
            head = re.split(r'[;{}]', text[max(0, m.start() - 400):m.start()])[-1]
            signature = re.search(r'(\w+)\s*\(([^()]*)\)\s*(const\s*)?(noexcept\s*)?(->\s*[\w:<>*&]+\s*)?(:[^{]*)?$', head)
            inside = any(entry[1] is not None for entry in stack)
            keyword = signature is not None and signature.group(1) in ('if', 'for', 'while', 'switch', 'catch', 'sizeof')
            stack.append((m.start(), None if inside or signature is None or keyword else signature))
        elif stack:
            start, signature = stack.pop()
            if signature is not None:
                params = []
                for p in signature.group(2).split(','):
                    p = p.split('=')[0].strip()
                    params.append(re.split(r'[\s*&]+', p)[-1] if p else '')
                bodies.append((start, m.start(), signature.group(1), params))
    return bodies


def enclosing_function(bodies, at):
    for start, end, name, params in bodies:
        if start < at < end:
            return name, params
    return None


def calls(text, name):
    for m in re.finditer(r'(?<![\w.>:])' + re.escape(name) + r'\s*\(', text):
        yield m


def main(root):
    items = read_items(root)
    tree = Tree(root)
    bodies = {file: function_bodies(text) for file, text in tree.files.items()}
    # Where each function may be called from: its own file, and the files that include a header
    # declaring it (functions of one file's anonymous namespace share names across files).
    includes = {file: set(re.findall(r'#include\s+"([^"]+)"', text)) for file, text in tree.files.items()}
    typed = {name: (row, None) for name, row in TYPED.items()}

    def reaches(home, file):
        if home is None or file == home:
            return True
        function_header = os.path.splitext(home)[0] + '.h'
        return any(function_header.endswith(i) for i in includes[file])

    def fits(kind, item, given, size):
        stored, shown, one_bit = items[item]
        if kind == 'get':
            result = shown if shown != 'Same' else stored
            return (given == 'WStr') == (result == 'WStr') and (given == 'WStr' or TYPE_SIZE.get(given) == TYPE_SIZE.get(result))
        if given != stored and (shown == 'Same' or given != shown):
            return False
        bit = one_bit and shown == 'Same'  # the access takes any size for one bit of a word
        return size is None or given in ('WStr', 'LogFont') or bit or size == TYPE_SIZE.get(given)

    # Functions that pass their own item parameter on with a fixed type become typed, until none is new.
    changed = True
    while changed:
        changed = False
        faults, unnamed, helpers, listed = [], [], {}, set()
        for file, text in tree.files.items():
            for name, ((kind, item_at, type_at, size_at), home) in list(typed.items()):
                if not reaches(home, file):
                    continue
                for m in calls(text, name):
                    args = arguments(text, m.end())
                    if args is None or len(args) <= item_at or re.match(r'^(const\s+)?[\w:]+[\s*&]+\w+$', args[item_at]):
                        continue  # a declaration or definition
                    where = (file, text.count('\n', 0, m.start()) + 1)
                    function = enclosing_function(bodies[file], m.start())
                    expression = args[item_at]
                    passed_on = function is not None and expression in function[1]
                    if isinstance(type_at, int):
                        literal = re.match(r'^DdmType(\w+)$', args[type_at]) if len(args) > type_at else None
                        if not literal:
                            if passed_on:
                                helpers.setdefault((file, function[0]), set()).add(None)
                            continue  # the type comes from the item itself
                        given = literal.group(1)
                    else:
                        given = type_at
                    size = None
                    if size_at is not None and len(args) > size_at:
                        of = re.match(r'^sizeof\s*\(?\s*(\w+)\s*\)?$', args[size_at])
                        size = SIZEOF.get(of.group(1)) if of else tree.value(file, args[size_at])
                    ids = tree.values(file, expression)
                    if ids is None and re.match(r'^\w+$', expression):
                        ids = tree.loop_items(file, text, m.start(), expression)
                    if ids is None and passed_on:
                        helpers.setdefault((file, function[0]), set()).add((kind, function[1].index(expression), given))
                        continue
                    if ids is None:
                        known = KNOWN_ITEMS.get((file, expression))
                        listed.add((file, expression))
                        ids = [] if known is None or isinstance(known, str) else [
                            item if isinstance(item, int) else tree.value(file, item) for item in known]
                        if known is None or None in ids:
                            unnamed.append((where, name, expression))
                            ids = []
                    for item in ids:
                        if item in items and not fits(kind, item, given, size):
                            faults.append((where, name, item, given, size, items[item]))
        for (file, function), uses in helpers.items():
            if len(uses) == 1 and None not in uses and function not in typed:
                kind, item_at, given = next(iter(uses))
                typed[function] = ((kind, item_at, given, None), file)
                changed = True

    for (file, line), name, item, given, size, (stored, shown, _) in faults:
        detail = f'type {given}' + (f' size {size}' if size is not None else '')
        print(f'{file}:{line}: {name} of item 0x{item:04X} with {detail}; the item is {stored}'
              + (f' shown as {shown}' if shown != 'Same' else ''))
    for (file, line), name, expression in unnamed:
        print(f'{file}:{line}: {name} of an item the check cannot name ({expression}): name it with a constant '
              'or list it in KNOWN_ITEMS')
    stale = sorted(set(KNOWN_ITEMS) - listed)
    for file, expression in stale:
        print(f'{file}: KNOWN_ITEMS lists {expression}, which no typed call there takes')
    return 1 if faults or unnamed or stale else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '.'))
