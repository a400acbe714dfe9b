# Hoopforge: the Python package's tests as a user installs it
"""The package as a user installs it: `pip install --no-build-isolation` of a
copy of the source into a fresh `python -m venv --system-site-packages`, for
Debian's Python (the tests') and for another Python on the machine, then
imported from outside the source tree."""

import glob
import json
import os
import pathlib
import shutil
import subprocess
import sys
import textwrap

import pytest

from conftest import GOLDEN, GOLDEN_LOGOS, tool

SOURCE = GOLDEN.parents[1]

# Run by the installed package, from a folder of its own; says what it found.
CHECK = textwrap.dedent("""
    import json, os, sys, hoopforge
    folder = hoopforge.installed_logo_folder()
    row = hoopforge.prospect(42, 0)
    hoopforge.write("class.csv", 5, seed=42, logo_folder=LOGOS)
    said = dict(package=os.path.dirname(hoopforge.__file__), logos=folder, version=hoopforge.__version__,
                logo=row["logo"], gifs=sorted(name for name in os.listdir(folder) if name.endswith(".gif")),
                prefix=sys.prefix)
    try:
        import numpy
    except ImportError:
        pass
    else:
        columns = hoopforge.draft_class(5, seed=42, logo_folder=LOGOS)
        said["ppg"] = [float(x) for x in columns["ppg"]]
    print(json.dumps(said))
""").replace("LOGOS", repr(GOLDEN_LOGOS))


def other_python():
    """A python3 on the PATH that is not the tests' own interpreter, or None."""
    found = shutil.which("python3")
    if found is None:
        return None
    prefix = subprocess.run([found, "-c", "import sys; print(sys.base_prefix)"], stdout=subprocess.PIPE, text=True)
    return found if prefix.returncode == 0 and prefix.stdout.strip() != sys.base_prefix else None


def copy_of_the_source(to):
    """The source as a fresh clone has it: without build folders, Git's folder or npm's packages."""
    def left_out(folder, names):
        top = pathlib.Path(folder) == SOURCE
        return [n for n in names if n == "node_modules" or top and (n.startswith("build") or n.startswith("."))]
    shutil.copytree(SOURCE, to, ignore=left_out, symlinks=True)


def lent_wheel(python, into):
    """A folder lending this Python's pure-Python `wheel` to `python`, which
    lacks it and whose setuptools then cannot make a wheel: pip would fetch it
    from the package index, which this machine cannot reach. None when `python` has it."""
    has = subprocess.run([python, "-c", "import wheel"], stderr=subprocess.DEVNULL).returncode == 0
    if has:
        return None
    wheel = pytest.importorskip("wheel", reason="neither Python here has the wheel package")
    site = os.path.dirname(os.path.dirname(wheel.__file__))
    into.mkdir()
    for part in [os.path.join(site, "wheel")] + glob.glob(os.path.join(site, "wheel-*-info")):
        (into / os.path.basename(part)).symlink_to(part)
    return into


@pytest.mark.parametrize("which", ["Debian's Python", "another Python"])
def test_pip_installs_the_package_with_its_logos_and_types(tmp_path, which):
    python = sys.executable if which == "Debian's Python" else other_python()
    if python is None:
        pytest.skip("no other python3 on the PATH")
    copy_of_the_source(tmp_path / "source")
    venv = tmp_path / "venv"
    made = subprocess.run([python, "-m", "venv", "--system-site-packages", str(venv)], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    if made.returncode != 0 and "ensurepip" in made.stdout:
        pytest.skip("{} makes no virtual environment with pip (Debian: python3-venv)".format(python))
    assert made.returncode == 0, made.stdout
    installed = str(venv / "bin" / "python")
    has_numpy = subprocess.run([installed, "-c", "import numpy"], stderr=subprocess.DEVNULL).returncode == 0
    environment = dict(os.environ, HOOPFORGE_BUILD_JOBS=os.environ.get("HOOPFORGE_BUILD_JOBS", "2"))
    environment.pop("PYTHONPATH", None)  # the build tree's package stays out of it
    lent = lent_wheel(installed, tmp_path / "lent")
    install = [installed, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index"]
    if not has_numpy:
        install.append("--no-deps")  # NumPy is a dependency, which the index would give
    subprocess.run(install + [str(tmp_path / "source")], check=True,
                   env=dict(environment, PYTHONPATH=str(lent)) if lent else environment)

    run_in = tmp_path / "elsewhere"
    run_in.mkdir()
    done = subprocess.run([installed, "-c", CHECK], cwd=run_in, env=environment, check=True, stdout=subprocess.PIPE)
    said = json.loads(done.stdout)
    package = pathlib.Path(said["package"])
    assert pathlib.Path(said["prefix"]) == venv and venv in package.parents
    assert said["logos"] == str(package / "schools") + os.sep and said["logo"].startswith(said["logos"])
    assert said["gifs"] == sorted(p.name for p in (SOURCE / "schools").glob("*.gif"))
    assert (package / "py.typed").is_file() and (package / "_hoopforge.pyi").is_file()
    assert said["version"] == tool("--version").decode().split()[-1]
    assert (run_in / "class.csv").read_bytes() == (GOLDEN / "seed42.csv").read_bytes()
    if not has_numpy:
        pytest.skip("{} has no NumPy and none can be fetched here: installed and imported, "
                    "draft_class and frame not tried".format(python))
    golden = (GOLDEN / "seed42.csv").read_text().splitlines()[1:]
    assert said["ppg"] == [float(line.split(",")[15]) for line in golden]
