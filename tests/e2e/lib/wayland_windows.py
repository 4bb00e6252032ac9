"""The top-level windows a Wayland compositor shows, read from weston's protocol log.

weston started with --logger-scopes=proto writes every request and event; this follows the
xdg-shell objects of every client: a toplevel is shown while its surface is on an output
(wl_surface.enter without a later leave) and the toplevel has not been destroyed.

  wayland_windows.py LOG          the titles shown now, one a line
  wayland_windows.py LOG --ever   every title that was ever shown, in order
"""
import re
import sys

LINE = re.compile(r"client (0x[0-9a-f]+) (rq|ev) ([a-z_0-9]+)@(\d+)\.([a-z_]+)\((.*)\)$")
NEW_ID = re.compile(r"new id [a-z_0-9]+@(\d+)")
OBJECT = re.compile(r"[a-z_0-9]+@(\d+)")


def main():
    path = sys.argv[1]
    ever = "--ever" in sys.argv[2:]
    xdg_surface_of = {}  # (client, xdg_surface id) -> wl_surface id
    toplevels = {}  # (client, xdg_toplevel id) -> {"surface": id, "title": str}
    outputs = {}  # (client, wl_surface id) -> set of outputs it is on
    shown_ever = []
    with open(path, encoding="utf-8", errors="replace") as log:
        for raw in log:
            m = LINE.search(raw.rstrip("\n"))
            if not m:
                continue
            client, kind, iface, oid, method, args = m.groups()
            key = (client, oid)
            if iface == "xdg_wm_base" and method == "get_xdg_surface":
                new, surface = NEW_ID.search(args).group(1), OBJECT.findall(args)[-1]
                xdg_surface_of[(client, new)] = surface
            elif iface == "xdg_surface" and method == "get_toplevel":
                new = NEW_ID.search(args).group(1)
                surface = xdg_surface_of.get(key)
                toplevels[(client, new)] = {"surface": surface, "title": ""}
                outputs[(client, surface)] = set()
            elif iface == "xdg_toplevel" and method == "set_title" and key in toplevels:
                toplevels[key]["title"] = args[1:-1] if args.startswith('"') else args
            elif iface == "xdg_toplevel" and method == "destroy":
                toplevels.pop(key, None)
            elif iface == "wl_surface" and method in ("enter", "leave"):
                output = OBJECT.findall(args)[0]
                on = outputs.setdefault(key, set())
                if method == "enter":
                    on.add(output)
                    for (owner, _), top in toplevels.items():
                        if owner == client and top["surface"] == oid:
                            shown_ever.append(top["title"])
                else:
                    on.discard(output)
            elif iface == "wl_surface" and method == "destroy":
                outputs.pop(key, None)
    if ever:
        titles = []
        for t in shown_ever:
            if not titles or titles[-1] != t:
                titles.append(t)
    else:
        titles = [t["title"] for (client, _), t in toplevels.items()
                  if outputs.get((client, t["surface"]))]
    for t in titles:
        print(t)


if __name__ == "__main__":
    main()
