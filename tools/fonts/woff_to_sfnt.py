#!/usr/bin/env python3
"""Unpacks a WOFF 1.0 font into the TrueType/OpenType file it wraps.

    woff_to_sfnt.py <font.woff> <font.ttf>

Qt reads WOFF, but Pango and HarfBuzz, which lay out the text of SVG
graphics through fontconfig, read only plain font files. WOFF 1.0 stores
the same tables, each zlib-compressed when that is smaller; this writes them
back in the order of the original file, with the offset table the format
defines. Standard library only.
"""

import struct
import sys
import zlib

WOFF_HEADER = struct.Struct(">4sLLHHLHHLLLLL")
WOFF_ENTRY = struct.Struct(">4sLLLL")


def unpack(data):
    if len(data) < WOFF_HEADER.size:
        raise ValueError("too short for a WOFF file")
    (signature, flavor, length, num_tables, _reserved, _total, _major, _minor,
     _meta_offset, _meta_length, _meta_orig, _priv_offset, _priv_length) = WOFF_HEADER.unpack_from(data)
    if signature != b"wOFF":
        raise ValueError("not a WOFF 1.0 file")
    if length != len(data) or num_tables == 0:
        raise ValueError("damaged WOFF file")
    tables = []
    for i in range(num_tables):
        tag, offset, comp_length, orig_length, checksum = WOFF_ENTRY.unpack_from(
            data, WOFF_HEADER.size + i * WOFF_ENTRY.size)
        if offset + comp_length > len(data) or comp_length > orig_length:
            raise ValueError("table %r lies outside the file" % tag)
        raw = data[offset:offset + comp_length]
        table = raw if comp_length == orig_length else zlib.decompress(raw)
        if len(table) != orig_length:
            raise ValueError("table %r does not unpack to its size" % tag)
        tables.append((tag, checksum, table))
    tables.sort(key=lambda entry: entry[0])
    # The offset table's search fields, from the number of tables.
    power = 1
    while power * 2 <= num_tables:
        power *= 2
    search_range = power * 16
    entry_selector = power.bit_length() - 1
    range_shift = num_tables * 16 - search_range
    out = bytearray(struct.pack(">LHHHH", flavor, num_tables, search_range, entry_selector, range_shift))
    offset = 12 + 16 * num_tables
    directory = bytearray()
    body = bytearray()
    for tag, checksum, table in tables:
        directory += struct.pack(">4sLLL", tag, checksum, offset + len(body), len(table))
        body += table + b"\0" * (-len(table) % 4)
    return bytes(out + directory + body)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as source:
        data = source.read()
    try:
        sfnt = unpack(data)
    except (ValueError, zlib.error, struct.error) as error:
        sys.stderr.write("%s: %s\n" % (argv[1], error))
        return 1
    with open(argv[2], "wb") as target:
        target.write(sfnt)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
