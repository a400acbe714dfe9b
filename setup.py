# Hoopforge: setuptools' build of the Python package
"""The Python package's build, which pyproject.toml names: the module `_hoopforge`
built by the project's own CMake for the Python that runs this, and installed
with the package's Python files, its stubs and the logos into the wheel."""

import hashlib
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = os.path.dirname(os.path.abspath(__file__))


def project_version():
    """The one version of the project: that of packaging/changelog's newest entry, as CMakeLists.txt reads it."""
    with open(os.path.join(SOURCE, "packaging", "changelog"), encoding="utf-8") as changelog:
        return re.match(r"hoopforge \(([0-9.]+)\)", changelog.readline()).group(1)


def usable_cmake():
    """Whether the CMake on the PATH is one the project builds with (3.25 or later)."""
    cmake = shutil.which("cmake")
    if cmake is None:
        return False
    said = subprocess.run([cmake, "--version"], stdout=subprocess.PIPE, text=True, check=False).stdout
    version = re.search(r"(\d+)\.(\d+)", said)
    return version is not None and (int(version[1]), int(version[2])) >= (3, 25)


class cmake_build(build_ext):
    """Configures, builds and installs the project's HOOPFORGE_WHEEL build into the wheel's folder."""

    def run(self):
        folder = os.path.join(self.build_temp, "cmake")
        configure = ["cmake", "-S", SOURCE, "-B", folder, "-DCMAKE_BUILD_TYPE=Release", "-DHOOPFORGE_WHEEL=ON",
                     "-DPython3_EXECUTABLE=" + sys.executable]
        if not os.path.exists(os.path.join(folder, "CMakeCache.txt")) and shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        try:  # pybind11 from the package index, in an isolated build
            import pybind11
            configure.append("-Dpybind11_DIR=" + pybind11.get_cmake_dir())
        except ImportError:  # else CMake's own search finds it (Debian's pybind11-dev)
            pass
        jobs = os.environ.get("HOOPFORGE_BUILD_JOBS", str(os.cpu_count() or 1))
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", folder, "-j", jobs], check=True)
        subprocess.run(["cmake", "--install", folder, "--prefix", os.path.abspath(self.build_lib)], check=True)


# The build's own folder for each interpreter (beside the CMake build folders,
# which it does not touch), so that builds for two interpreters do not meet.
interpreter = hashlib.sha256((sys.executable + sys.version).encode()).hexdigest()[:12]
build_base = os.path.join("build-wheel", interpreter)
os.makedirs(build_base, exist_ok=True)

setup(
    version=project_version(),
    packages=["hoopforge"],
    package_dir={"": "python"},
    package_data={"hoopforge": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("hoopforge._hoopforge", sources=[])],
    cmdclass={"build_ext": cmake_build},
    # A CMake from the package index where there is none to use here.
    setup_requires=[] if usable_cmake() else ["cmake>=3.25"],
    options={"build": {"build_base": build_base}, "egg_info": {"egg_base": build_base}},
)
