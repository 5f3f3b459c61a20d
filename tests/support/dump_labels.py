# Every shown TextLabel of a scene dump (--dump, the play scripts' dump) under a path, one
# "path<TAB>text" a line, line breaks written "|": what the end-to-end scripts read the screens by.
import json, sys
dump, want = json.load(open(sys.argv[1])), sys.argv[2]
def walk(node, path, active):
    path = path + "/" + node.get("name", "")
    active = active and node.get("active", True)
    for c in node.get("components", []):
        if c.get("type") == "TextLabel" and want in path and active:
            print(path + "\t" + c.get("text", "").replace("\n", "|"))
    for ch in node.get("children", []): walk(ch, path, active)
for scene in dump["scenes"]:
    for n in scene["content"].get("nodes", []): walk(n, "", True)
