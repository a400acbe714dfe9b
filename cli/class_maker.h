#pragma once

#include <ostream>

#include "formats.h"
#include "options.h"

// Writes the rows of the class `chosen` asks for (prospects start ...
// start + count - 1) through `writer` to `out`, between the writer's begin
// and end, which are the caller's. With more than one job the prospects are
// made in chunks by that many workers and written in order, so the bytes are
// the same for any number of jobs. Stops at the first failure of `out`.
void write_rows(const options& chosen, record_writer& writer, std::ostream& out);
