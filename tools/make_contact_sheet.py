#!/usr/bin/env python3
"""Renders every map at its first step, the controller landed, and tiles the pictures into
one contact sheet (build/screenshots/maps.png by default), so the levels can be judged at a
glance.

Each map is played off screen (SDL's offscreen driver) by build/game with a fresh data
directory whose saved level points at that map, and a replay that taps Play and takes the
picture once the controller has landed.

Run: python3 tools/make_contact_sheet.py [--game build/game] [--out build/screenshots/maps.png]
"""
import argparse, glob, json, os, sqlite3, struct, subprocess, sys, tempfile, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
# Small pictures of the portrait screen keep the sheet readable and the decoding quick.
WIDTH, HEIGHT, COLUMNS, GAP = 270, 582, 6, 6
BACKGROUND = (40, 44, 52)
# Play sits in the lower middle of the 1248 x 2688 reference screen; the first jump lasts 2 s.
SCRIPT = {"events": [
    {"t": 1.0, "pointer": "down", "id": 0, "x": 624, "y": 1050},
    {"t": 1.1, "pointer": "up", "id": 0, "x": 624, "y": 1050},
    {"t": 3.6, "screenshot": "map.png"},
    {"t": 3.7, "quit": True}]}


def read_png(path):
    """RGB rows of an 8-bit, non-interlaced RGB or RGBA PNG (what the game writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB or RGBA without interlace")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(rgb)
        else:
            rows.append(bytearray(line))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def map_count():
    return len(glob.glob(os.path.join(REPO, "assets", "Resources", "Maps", "Map*.json")))


def shoot(game, index, work):
    data = os.path.join(work, "data%d" % index)
    shots = os.path.join(work, "shots%d" % index)
    os.makedirs(shots)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    base = [game, "--fixed-dt", "0.0166667", "--seed", "1", "--data-dir", data, "--log-level", "error"]
    # A first run creates the saved values; the level is then set to the map's, as a player who
    # has already rated the game (so the rating window stays away from Play).
    subprocess.run(base + ["--headless", "--frames", "2"], env=env, check=True, capture_output=True)
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        for key, value in (("LEVEL1", index + 1), ("RATE_POPUP_DONE1", 1)):
            db.execute("INSERT INTO prefs(key, kind, value) VALUES(?, 'int', ?) "
                       "ON CONFLICT(key) DO UPDATE SET kind = 'int', value = excluded.value", (key, value))
    script = os.path.join(work, "script.json")
    with open(script, "w") as f:
        json.dump(SCRIPT, f)
    subprocess.run(base + ["--size", "%dx%d" % (WIDTH, HEIGHT), "--script", script, "--screenshots", shots,
                           "--frames", "400"], env=env, check=True, capture_output=True)
    return os.path.join(shots, "map.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(REPO, "build", "game"))
    parser.add_argument("--out", default=os.path.join(REPO, "build", "screenshots", "maps.png"))
    args = parser.parse_args()
    count = map_count()
    if count == 0:
        sys.exit("no map under assets/Resources/Maps")
    rows_of_tiles = (count + COLUMNS - 1) // COLUMNS
    sheet_w = COLUMNS * WIDTH + (COLUMNS + 1) * GAP
    sheet_h = rows_of_tiles * HEIGHT + (rows_of_tiles + 1) * GAP
    sheet = [bytearray(bytes(BACKGROUND) * sheet_w) for _ in range(sheet_h)]
    with tempfile.TemporaryDirectory() as work:
        for index in range(count):
            width, height, rows = read_png(shoot(args.game, index, work))
            x0 = GAP + (index % COLUMNS) * (WIDTH + GAP)
            y0 = GAP + (index // COLUMNS) * (HEIGHT + GAP)
            for y in range(min(height, HEIGHT)):
                sheet[y0 + y][x0 * 3:(x0 + min(width, WIDTH)) * 3] = rows[y][:min(width, WIDTH) * 3]
            print("Map%d" % index, flush=True)
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    write_png(args.out, sheet_w, sheet_h, sheet)
    print("wrote " + args.out)


if __name__ == "__main__":
    main()
