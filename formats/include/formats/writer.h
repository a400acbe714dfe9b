// Hoopforge: a writer of one format, a document in pieces

#pragma once

#include <memory>
#include <string>

#include "formats/format_table.h"
#include "generation/record.h"

namespace hoopforge::formats {

// Where a row stands in its document: the first row, or one after others.
enum class place { first, later };

// Appends a document's pieces to a string: its opening (the CSV header, an
// opening bracket), one row a prospect, its closing. A writer keeps no count
// of the rows: each is told where it stands, so anyone who knows a chunk's
// place in the whole (a worker, a shard) writes exactly its bytes of it.
class record_writer {
public:
    virtual ~record_writer() = default;
    virtual void begin(std::string& out) = 0;
    virtual void write(std::string& out, const prospect& p, place at) = 0;
    // `empty`: the document has no rows.
    virtual void end(std::string& out, bool empty) = 0;
};

// `season` is the draft year, used by the bbgm format only.
std::unique_ptr<record_writer> make_writer(format f, int season);

} // namespace hoopforge::formats
