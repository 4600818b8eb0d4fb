#!/usr/bin/env python3
"""The pixel art of the challenge boards, drawn here pixel by pixel, written as PNG files, and the board
list in calendar order (challenges.json, one template per picture).

Each picture is a grid of palette letters ('.' is transparent). The board-authoring tool turns each
PNG into its board template (one coloured hole per opaque pixel):

  tools/challenge_art.py assets/challenge
  for png in assets/challenge/*.png; do build/release/plankora-challenge-board "$png" "${png%.png}.json"; done

usage: tools/challenge_art.py OUT_DIR [--sheet SHEET.png]
"""
import argparse, json, os, struct, sys, zlib

PICTURES = {
    "cherry": ({"g": "3E9B4F", "r": "E23B3B", "w": "FFC4C4"}, [
        "....gg...",
        "...g..g..",
        "..g....g.",
        ".rr...rr.",
        "rrrr.rrrr",
        "rwrr.rwrr",
        "rrrr.rrrr",
        ".rr...rr.",
    ]),
    "heart": ({"r": "E8455A", "d": "B8283C", "w": "FFC2CC"}, [
        ".rr...rr.",
        "rrrr.rrrr",
        "rwrrrrrrr",
        "rrrrrrrrd",
        ".rrrrrrd.",
        "..rrrrd..",
        "...rrd...",
        "....d....",
    ]),
    "mushroom": ({"r": "E0463C", "w": "FFFFFF", "c": "F3DDB5", "k": "6B4A2E"}, [
        "...rrr...",
        ".rrwwrrr.",
        "rrwwrrwrr",
        "rrrrrwwrr",
        "rwrrrrrrr",
        "...ccc...",
        "...ckc...",
        "...ccc...",
        "..ccccc..",
    ]),
    "star": ({"y": "FFC928", "o": "F08A1C"}, [
        "....y....",
        "...yyy...",
        "yyyyyyyyy",
        ".yyyyyyy.",
        "..yyoyy..",
        "..yyyyy..",
        ".yyo.oyy.",
        ".yo...oy.",
    ]),
    "apple": ({"r": "D93535", "g": "4FA54A", "k": "6B4A2E", "w": "FFB0B0"}, [
        "....k.g..",
        "....kgg..",
        ".rrr.rrr.",
        "rrwrrrrrr",
        "rwrrrrrrr",
        "rrrrrrrrr",
        "rrrrrrrrr",
        ".rrrrrrr.",
        "..rr.rr..",
    ]),
    "fish": ({"o": "F7931E", "y": "FFD23F", "k": "2B2B3A", "w": "FFFFFF"}, [
        "...oo....",
        "..oooo..o",
        ".oyyyyooo",
        "owkyyyyoo",
        "oyyyyyyoo",
        ".oyyyyooo",
        "..oooo..o",
        "...oo....",
    ]),
    "house": ({"r": "C8423A", "w": "F4E6C8", "b": "5DA9E9", "k": "7A4E2D"}, [
        "....r....",
        "...rrr...",
        "..rrrrr..",
        ".rrrrrrr.",
        "rrrrrrrrr",
        ".wwwwwww.",
        ".wbbwwkw.",
        ".wbbwwkw.",
        ".wwwwwkw.",
    ]),
    "tree": ({"g": "3F9C46", "l": "7CCB5B", "k": "7A4E2D"}, [
        "...ggg...",
        "..gglgg..",
        ".ggggllg.",
        "gglggggg.",
        "ggggglggg",
        ".gglgggg.",
        "..ggggg..",
        "....k....",
        "...kkk...",
    ]),
    "flower": ({"p": "F06AA8", "y": "FFD23F", "g": "4FA54A"}, [
        "...ppp...",
        ".pppppp..",
        ".ppyypp..",
        ".ppyypp..",
        "..pppp...",
        "....g....",
        ".gg.g.gg.",
        "..ggggg..",
        "....g....",
    ]),
    "sun": ({"y": "FFD23F", "o": "F7931E"}, [
        "o...o...o",
        ".o.yyy.o.",
        "..yyyyy..",
        ".yyyyyyy.",
        "oyyyyyyyo",
        ".yyyyyyy.",
        "..yyyyy..",
        ".o.yyy.o.",
        "o...o...o",
    ]),
    "moon": ({"y": "F6DC6B", "o": "D9B43C"}, [
        "..yyy....",
        ".yyy.....",
        "yyyo.....",
        "yyyo.....",
        "yyyoo....",
        "yyyyoo..o",
        ".yyyyyyo.",
        "..yyyyo..",
    ]),
    "cloud": ({"w": "FFFFFF", "b": "B9D3EE", "g": "8AA9CC"}, [
        "...ww....",
        "..wwww.w.",
        ".wwwwwwww",
        "wwwwwwwwb",
        "wwwwwwwbb",
        ".bbbbbbg.",
        "..ggggg..",
    ]),
    "umbrella": ({"p": "8E5BD6", "v": "C28BF0", "k": "4A3A2A"}, [
        "....k....",
        "..ppvpp..",
        ".pppvppp.",
        "ppppvpppp",
        "pvp.k.pvp",
        "....k....",
        "....k....",
        "..k.k....",
        "...k.....",
    ]),
    "key": ({"y": "F2C230", "o": "C8901A"}, [
        ".yyy.....",
        "yo.oy....",
        "yo.oy....",
        ".yyyyyyyy",
        ".....o.oy",
        ".....o..y",
    ]),
    "boat": ({"w": "FFFFFF", "r": "E0463C", "k": "8A5A33", "b": "3A7BD5"}, [
        "....w....",
        "....ww...",
        "....www..",
        "....wwww.",
        "....k....",
        "kkkkkkkkk",
        ".rrrrrrr.",
        "..bbbbb..",
    ]),
    "rocket": ({"w": "ECEFF4", "r": "E0463C", "b": "3A7BD5", "o": "F7931E"}, [
        "....r....",
        "...rrr...",
        "...www...",
        "...wbw...",
        "...www...",
        "..rwwwr..",
        ".rrwwwrr.",
        "...ooo...",
        "....o....",
    ]),
    "cupcake": ({"p": "F59AC4", "w": "FFFFFF", "r": "E0463C", "k": "B07A46", "d": "8A5A33"}, [
        "....r....",
        "...www...",
        "..ppppp..",
        ".ppwpppp.",
        "ppppppwpp",
        ".kdkdkdk.",
        ".kdkdkdk.",
        "..kdkdk..",
    ]),
    "ice_cream": ({"p": "F59AC4", "m": "9ADBB5", "k": "D9A35B", "d": "B07A46"}, [
        "...ppp...",
        "..ppppp..",
        "..mmmmm..",
        ".mmmmmmm.",
        ".kdkdkdk.",
        "..kdkdk..",
        "..dkdkd..",
        "...kdk...",
        "....k....",
    ]),
    "leaf": ({"g": "4FA54A", "l": "8FD36A", "k": "2F6B2E"}, [
        ".....gggg",
        "...ggglgg",
        "..gglgkgg",
        ".gglgkggg",
        ".glgkgglg",
        "gggkgglg.",
        "ggkgglg..",
        ".kggg....",
        "k........",
    ]),
    "diamond": ({"c": "7FD4F5", "b": "3AA0D8", "w": "E8FAFF"}, [
        "..ccccc..",
        ".cwcccbc.",
        "cccccbbbc",
        ".ccccbbb.",
        "..cccbb..",
        "...ccb...",
        "....c....",
    ]),
    "mug": ({"r": "D9534F", "w": "FFFFFF", "g": "BFBFBF"}, [
        ".g..g....",
        "..g..g...",
        "rrrrrrr..",
        "rwrrrrrrr",
        "rwrrrrr.r",
        "rrrrrrr.r",
        "rrrrrrrrr",
        "rrrrrrr..",
        ".rrrrr...",
    ]),
    "bell": ({"y": "F2C230", "o": "C8901A", "k": "7A4E2D"}, [
        "....k....",
        "...yyy...",
        "..yyyyy..",
        "..yyyyo..",
        "..yyyyo..",
        ".yyyyyyo.",
        "yyyyyyyyo",
        "....k....",
    ]),
    "crown": ({"y": "F5C518", "r": "E0463C", "b": "3A7BD5"}, [
        "y...y...y",
        "yy.yyy.yy",
        "yyyyyyyyy",
        "yryybyyry",
        "yyyyyyyyy",
        "yyyyyyyyy",
    ]),
    "anchor": ({"k": "3A4A6B", "s": "7A8BB0"}, [
        "...kkk...",
        "...k.k...",
        "...kkk...",
        "..sskss..",
        "....k....",
        "k...k...k",
        "kk..k..kk",
        ".kk.k.kk.",
        "..kkkkk..",
    ]),
    "note": ({"k": "3A3F66", "p": "8E5BD6"}, [
        "....kkkkk",
        "....kkkkk",
        "....k...k",
        "....k...k",
        "....k...k",
        ".ppk..ppk",
        "ppppkpppp",
        "pppp.pppp",
        ".pp...pp.",
    ]),
    "potion": ({"g": "9BE15D", "d": "5DB83A", "w": "DCEFFA", "k": "8A5A33"}, [
        "...kkk...",
        "...www...",
        "...w.w...",
        "..ww.ww..",
        ".wggggdw.",
        "wggwggddw",
        "wgggggddw",
        ".wggddww.",
        "..wwwww..",
    ]),
    "carrot": ({"o": "F7931E", "d": "D0701A", "g": "4FA54A"}, [
        "..g.g.g..",
        "...ggg...",
        "...ooo...",
        "...odo...",
        "...ooo...",
        "....od...",
        "....oo...",
        ".....o...",
    ]),
    "pear": ({"g": "B4D44A", "d": "8FB22E", "k": "7A4E2D", "l": "4FA54A"}, [
        "....kl...",
        "....k....",
        "...ggg...",
        "...gggd..",
        "..gggggd.",
        ".ggggggd.",
        ".gggggdd.",
        "..gggdd..",
    ]),
    "strawberry": ({"r": "E0463C", "y": "FFE27A", "g": "4FA54A"}, [
        "..gg.gg..",
        "...ggg...",
        ".rrrrrrr.",
        "rryrrryrr",
        "rrrrrrrrr",
        ".ryrrryr.",
        "..rrrrr..",
        "...ryr...",
        "....r....",
    ]),
    "balloon": ({"b": "3A9AD9", "w": "BFE3FA", "k": "4A4A5A"}, [
        "..bbbbb..",
        ".bwbbbbb.",
        ".wbbbbbb.",
        ".bbbbbbb.",
        "..bbbbb..",
        "...bbb...",
        "....k....",
        "...k.....",
        "....k....",
    ]),
    "snail": ({"k": "B07A46", "d": "7A4E2D", "g": "A8D86A"}, [
        "..kkkk...",
        ".kddddk..",
        "kdkkkdk.g",
        "kdkdkdk.g",
        "kdkkdkkgg",
        ".kkkkkggg",
        "ggggggggg",
    ]),
    "bird": ({"b": "3A9AD9", "w": "FFFFFF", "k": "1E2433", "o": "F7931E"}, [
        "..bbbb...",
        ".bbwkbb..",
        ".bbbbbboo",
        "bbbbbbb..",
        "bwwwbbbb.",
        "bbwwbbbbb",
        ".bbbbbbb.",
        "...o.o...",
    ]),
    "butterfly": ({"p": "F06AA8", "y": "FFD23F", "k": "3A3F66"}, [
        "pp..k..pp",
        "ppp.k.ppp",
        "pyppkppyp",
        "ppppkpppp",
        ".pp.k.pp.",
        "pyp.k.pyp",
        "ppp.k.ppp",
        ".p.....p.",
    ]),
    "frog": ({"g": "5DB83A", "l": "A8E07A", "w": "FFFFFF", "k": "1E2433"}, [
        ".ww...ww.",
        "wkwgggwkw",
        "ggggggggg",
        "gkgggggkg",
        "ggkkkkkgg",
        ".gllllgg.",
        "gg.....gg",
    ]),
    "robot": ({"s": "9AA8BF", "d": "5E6B85", "r": "E0463C", "c": "5FE3F0"}, [
        "....r....",
        "....d....",
        ".sssssss.",
        ".scssscs.",
        ".sssssss.",
        ".sddddds.",
        "..sssss..",
        ".sdsssds.",
        ".ss...ss.",
    ]),
    "smiley": ({"y": "FFD23F", "k": "3A2A1A", "o": "F0A020"}, [
        "..yyyyy..",
        ".yyyyyyy.",
        "yykyyykyy",
        "yyyyyyyyy",
        "ykyyyyyky",
        "yykkkkkyo",
        ".yyyyyyo.",
        "..yyyoo..",
    ]),
    "tulip": ({"r": "E0463C", "p": "F06AA8", "g": "4FA54A"}, [
        ".r.r.r...",
        ".rrrrr...",
        ".rprpr...",
        ".rrrrr...",
        "..rrr....",
        "...g..g..",
        "...g.gg..",
        "gg.ggg...",
        ".ggg.....",
    ]),
    "cactus": ({"g": "4FA54A", "l": "8FD36A", "p": "F06AA8", "k": "C8784A"}, [
        "...pgp...",
        "...glg...",
        "g..glg...",
        "gg.glg..g",
        ".gggggggg",
        "...glg...",
        "...glg...",
        ".kkkkkkk.",
        "..kkkkk..",
    ]),
    "pumpkin": ({"o": "F28C28", "d": "C96A14", "g": "4FA54A"}, [
        "....g....",
        "...gg....",
        ".ooodooo.",
        "oooodoooo",
        "odoodoodo",
        "odoodoodo",
        "oooodoooo",
        ".ooodooo.",
    ]),
    "lemon": ({"y": "FBE04A", "o": "E5C22A", "g": "4FA54A", "w": "FFF6B8"}, [
        ".......gg",
        "...yyyyg.",
        "..ywyyyy.",
        ".ywyyyyyy",
        ".yyyyyyoy",
        "yyyyyyoy.",
        ".yyyyooy.",
        ".yyooyy..",
        "..yyy....",
    ]),
    "ghost": ({"w": "F4F6FB", "k": "3A3F66", "b": "B9C4DE"}, [
        "..wwwww..",
        ".wwwwwww.",
        "wwkwwwkww",
        "wwkwwwkww",
        "wwwwwwwww",
        "wwwbbbwww",
        "wwwwwwwww",
        "ww.ww.wwb",
        "w...w...b",
    ]),
    "cat": ({"o": "F29E38", "w": "FFF1DE", "k": "3A2A1A", "p": "F59AC4"}, [
        "o.......o",
        "oo.....oo",
        "ooooooooo",
        "okoooooko",
        "ooowpwooo",
        "owwwkwwwo",
        ".owwwwwo.",
        "..ooooo..",
    ]),
}


def png(width, height, rows_rgba):
    raw = b"".join(b"\x00" + bytes(row) for row in rows_rgba)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pixels(palette, rows):
    out = []
    for row in rows:
        line = []
        for ch in row:
            if ch == ".":
                line += [0, 0, 0, 0]
            else:
                hexcode = palette[ch]
                line += [int(hexcode[0:2], 16), int(hexcode[2:4], 16), int(hexcode[4:6], 16), 255]
        out.append(line)
    return out


def check(name, palette, rows):
    widths = {len(r) for r in rows}
    if len(widths) != 1:
        sys.exit(f"{name}: rows of different widths {sorted(widths)}")
    used = {ch for r in rows for ch in r if ch != "."}
    if used - set(palette):
        sys.exit(f"{name}: letters without a colour {sorted(used - set(palette))}")
    if len(used) < 2:
        sys.exit(f"{name}: a board needs two colours or more")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out_dir")
    parser.add_argument("--sheet", help="also write every picture side by side, enlarged, for a look")
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    for name, (palette, rows) in PICTURES.items():
        check(name, palette, rows)
        with open(os.path.join(args.out_dir, name + ".png"), "wb") as f:
            f.write(png(len(rows[0]), len(rows), pixels(palette, rows)))
    with open(os.path.join(args.out_dir, "challenges.json"), "w") as f:
        json.dump({"allChallengeLevels": [name + ".json" for name in PICTURES]}, f, indent=1)
        f.write("\n")
    if args.sheet:
        scale, cell, columns = 8, 11, 7
        names = list(PICTURES)
        sheet_w, sheet_h = columns * cell * scale, ((len(names) + columns - 1) // columns) * cell * scale
        canvas = [[40, 48, 64, 255] * sheet_w for _ in range(sheet_h)]
        for i, name in enumerate(names):
            palette, rows = PICTURES[name]
            ox, oy = (i % columns) * cell * scale, (i // columns) * cell * scale
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    if ch == ".":
                        continue
                    h = palette[ch]
                    rgba = [int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255]
                    for dy in range(scale):
                        for dx in range(scale):
                            px = ox + x * scale + dx
                            canvas[oy + y * scale + dy][px * 4:px * 4 + 4] = rgba
        with open(args.sheet, "wb") as f:
            f.write(png(sheet_w, sheet_h, canvas))
    print(f"{len(PICTURES)} pictures written to {args.out_dir}")


if __name__ == "__main__":
    main()
