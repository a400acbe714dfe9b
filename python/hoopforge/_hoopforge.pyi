# Hoopforge: the types of the Python package's compiled half, held to it by stubtest
"""The compiled half of hoopforge (python/module.cpp), as the package's Python half calls it."""

from typing import Dict, List, Tuple, Union

import numpy
import numpy.typing

version: str
fields: List[Tuple[str, str, str]]
dtypes: Dict[str, str]
formats: List[str]
ranges: Dict[str, str]
logos_from_package: str

def prospect(arg0: object, arg1: object, arg2: object, /) -> Dict[str, Union[int, float, str]]: ...
def draft_class(
    arg0: object, arg1: object, arg2: object, arg3: object, arg4: object, /
) -> Tuple[
    int,
    Dict[str, numpy.typing.NDArray[Union[numpy.int64, numpy.float64, numpy.int16]]],
    List[Tuple[str, str, int]],
    Dict[str, Tuple[List[str], bool]],
]: ...
def write(
    arg0: object, arg1: object, arg2: object, arg3: object, arg4: object, arg5: object, arg6: object, arg7: object,
    arg8: object, /
) -> int: ...
def check_shards(arg0: object, arg1: object, arg2: object, arg3: object, arg4: object, /) -> None: ...
