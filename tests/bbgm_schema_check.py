# Hoopforge: the Basketball GM export checked against the game's league schema
"""Checks that a draft class from hoopforge-cli validates against Basketball GM's league schema."""
import json
import subprocess
import sys

SKIPPED = 77  # CTest reports the test as skipped, with this output as the reason


def skip(why):
    print(f"skipped: {why}, so the bbgm export was not checked against the league schema")
    sys.exit(SKIPPED)


cli, schema_path = sys.argv[1], sys.argv[2]
try:
    import jsonschema
except ImportError:
    skip("Python's jsonschema module is not installed (Debian package python3-jsonschema)")
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
output = subprocess.run([cli, "--format", "bbgm", "--count", "500", "--seed", "12", "--season", "2027"],
                        check=True, capture_output=True, text=True).stdout
league = json.loads(output)
jsonschema.validate(league, schema, cls=jsonschema.Draft7Validator)

assert league["version"] == 72 and league["startingSeason"] == 2027, league.keys()
assert len(league["players"]) == 500
keys = {"tid", "firstName", "lastName", "college", "born", "hgt", "weight", "draft", "note", "ratings"}
for player in league["players"]:
    assert set(player) == keys, player
    assert player["tid"] == -2
    assert isinstance(player["firstName"], str) and isinstance(player["college"], str)
    assert isinstance(player["hgt"], int) and isinstance(player["weight"], int)
    assert player["draft"] == {"year": 2027}
    # The college season, in one line of words that begins with his college.
    college = player["college"] + ", " if player["college"] else ", no college: "
    assert "\n" not in player["note"] and college in player["note"].split(":")[0] + ": ", player
    assert " games, " in player["note"] and player["note"].endswith("."), player
    assert len(player["ratings"]) == 1 and len(player["ratings"][0]) == 16
print("500 players valid")
