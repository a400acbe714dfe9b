# Hoopforge: a seeded class as a Dask DataFrame, one task a shard
"""A seeded class as a Dask DataFrame, one task a shard, for any Dask scheduler.

    import hoopforge.dask
    from distributed import Client
    client = Client("tcp://scheduler:8786")
    class_ = hoopforge.dask.draft_class(10**9, seed=2027, partitions=100)

Each partition is the class's rows start to start + count - 1, made where the
task runs by hoopforge.frame, so the whole is the same prospects as one
hoopforge.frame (or one hoopforge-cli run) of the whole class, row for row.
"""

from __future__ import annotations

import operator
from typing import TYPE_CHECKING, Any, List, Optional, SupportsIndex, Tuple

import hoopforge
from hoopforge import _hoopforge

if TYPE_CHECKING:
    import pandas


def shards(count: int, partitions: int, start: int = 0) -> List[Tuple[int, int]]:
    """The (start, count) of each of `partitions` shards of rows start ... start + count - 1,
    as even as can be (the first ones one row longer); fewer when there are fewer rows."""
    partitions = max(1, min(partitions, count))
    size, longer = divmod(count, partitions)
    made, first = [], start
    for k in range(partitions):
        rows = size + (1 if k < longer else 0)
        made.append((first, rows))
        first += rows
    return made


def _shard(shard: Tuple[int, int], seed: int, jobs: int, logo_folder: Optional[hoopforge.PathName]) -> pandas.DataFrame:
    start, count = shard
    return hoopforge.frame(count, seed=seed, start=start, jobs=jobs, logo_folder=logo_folder)


@hoopforge._with_ranges
def draft_class(
    count: SupportsIndex,
    seed: SupportsIndex,
    partitions: SupportsIndex,
    start: SupportsIndex = 0,
    jobs: SupportsIndex = 1,
    logo_folder: Optional[hoopforge.PathName] = None,
) -> Any:  # a dask.dataframe.DataFrame, a name Dask's own types do not give every release
    """Rows start to start + count - 1 of seed `seed`'s class as a dask.dataframe.

    Args:
        count, start, logo_folder: as for hoopforge.frame(); the logo folder
            is, unless given, the one installed beside the package on each
            worker, so the `logo` column's categories are unknown to Dask.
        seed: the class's seed, which shards need to join into one class.
        partitions: how many partitions (tasks), from {partitions}; fewer
            when there are fewer rows.
        jobs: the threads of each task (1: one core a task, as a worker's
            threads each run one).

    Returns:
        A dask.dataframe of hoopforge.frame's columns and dtypes, indexed like
        it by the prospects' numbers, with known divisions; compute() equals
        hoopforge.frame of the whole, row for row.

    Raises:
        TypeError, ValueError: as hoopforge.frame(), here and now, and for a
            seed of None or partitions out of range.

    Example:
        >>> prospects = hoopforge.dask.draft_class(10**9, seed=2027, partitions=1000)
        >>> prospects.groupby("college", observed=True).ppg.mean().compute()
    """
    import dask.dataframe
    import dask.dataframe.utils

    try:
        _hoopforge.check_shards(count, seed, start, jobs, partitions)  # the tool's words for a bad argument, here and now
    except TypeError as error:
        if seed is None:
            raise TypeError("{}: shards join only with a seed".format(error)) from None
        raise
    # Checked, so each is a whole number.
    count, seeded, start, partitions = (operator.index(value) for value in (count, seed, start, partitions))
    parts = shards(count, partitions, start)
    meta = hoopforge.frame(0, seed=seeded, jobs=1, logo_folder=logo_folder)
    if logo_folder is None:  # each worker's own machine names the logos
        meta["logo"] = meta["logo"].cat.set_categories([dask.dataframe.utils.UNKNOWN_CATEGORIES])
    divisions = [first for first, _ in parts] + [start + count - 1] if count > 0 else None
    return dask.dataframe.from_map(
        _shard, parts, args=[seeded, jobs, logo_folder],
        meta=meta, divisions=divisions, label="hoopforge-class", enforce_metadata=False,
    )
