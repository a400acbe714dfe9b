# Hoopforge: a user's typed script over the Python package, for mypy
"""A user's script over every function of hoopforge, for mypy --strict to check
(test_types.py), never run. Its reveal_type lines say what mypy must see."""

import pathlib

import hoopforge
import hoopforge.dask

one = hoopforge.prospect(42, 0, logo_folder=pathlib.Path("/srv/logos"))
height: int = one["feet"] * 12 + one["inches"]
reveal_type(one["ppg"])
reveal_type(one["college"])
columns = hoopforge.draft_class(1000, seed=2027, start=5, jobs=2, logo_folder=b"")
reveal_type(columns)
reveal_type(columns.seed)
table = hoopforge.frame(1000, jobs=None)
seed = hoopforge.write(pathlib.Path("class.json"), 70, seed=1, format="bbgm", season=2027, header=True, jobs=4)
hoopforge.write(b"class.csv", 70, format="csv")
text: str = hoopforge.figure_text(12.0) + hoopforge.installed_logo_folder() + hoopforge.__version__
field: hoopforge.Field = hoopforge.fields["att2"]
reveal_type(field.meaning)
shards: list[tuple[int, int]] = hoopforge.dask.shards(10, 3)
prospects = hoopforge.dask.draft_class(10**9, 2027, 1000, jobs=1)
