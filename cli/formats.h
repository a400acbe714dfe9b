#pragma once

#include <memory>
#include <ostream>
#include <string_view>

#include "record.h"

enum class format { csv, jsonl, json, bbgm };

// Writes prospects one at a time as they are made, so memory stays flat
// however many there are.
class record_writer {
public:
    virtual ~record_writer() = default;
    virtual void begin(std::ostream& out) = 0; // what comes before the rows: the CSV header, an opening bracket
    virtual void write(std::ostream& out, const hoopforge::prospect& p) = 0;
    virtual void end(std::ostream& out) = 0;
    // The rows this writer writes from now on follow rows of the same
    // document that another writer wrote.
    virtual void resume() { }
};

// `season` is the draft year, used by the bbgm format only.
std::unique_ptr<record_writer> make_writer(format f, int season);
