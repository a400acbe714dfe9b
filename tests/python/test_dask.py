# Hoopforge: the Python package's Dask tests
"""hoopforge.dask: shards on a cluster of processes join into the whole class."""

import pathlib

import pytest
from distributed import Client, LocalCluster

import hoopforge
import hoopforge.dask
from conftest import tool


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=":0") as cluster:  # any free port
        with Client(cluster) as client:
            yield client


def test_shards_cover_the_rows_once():
    assert hoopforge.dask.shards(10, 3, start=5) == [(5, 4), (9, 3), (12, 3)]
    assert hoopforge.dask.shards(2, 4) == [(0, 1), (1, 1)]
    assert hoopforge.dask.shards(0, 4) == [(0, 0)]


def test_the_frame_on_a_cluster_is_the_whole(client):
    whole = hoopforge.frame(10_001, seed=2027, start=40)
    made = hoopforge.dask.draft_class(10_001, 2027, 7, start=40)
    assert made.npartitions == 7 and made.known_divisions
    computed = made.compute()
    assert computed.equals(whole)
    assert (computed.dtypes == whole.dtypes).all()
    # Each partition ran in one of the cluster's processes.
    assert len(client.run(lambda: 1)) == 2


def test_partitions_as_csv_files_join_into_the_tools_bytes(client, tmp_path):
    made = hoopforge.dask.draft_class(5_000, 9, 4)
    files = made.to_csv(
        str(tmp_path / "shard-*.csv"), index=False, header=False, lineterminator="\r\n",
        float_format=hoopforge.figure_text,
    )
    assert len(files) == 4
    joined = b"".join(pathlib.Path(name).read_bytes() for name in sorted(files))
    assert joined == tool("--seed", "9", "--count", "5000", "--no-header")


def test_a_shard_needs_a_seed():
    with pytest.raises(TypeError, match="^seed must be a whole number"):
        hoopforge.dask.draft_class(10, None, 2)
    with pytest.raises(ValueError, match="^partitions must be a whole number from 1"):
        hoopforge.dask.draft_class(10, 1, 0)
