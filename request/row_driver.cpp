// Hoopforge: the row driver and the document text of a request
#include "request/row_driver.h"

#include "generation/fields.h"

namespace hoopforge::request {

row_driver::row_driver(const request& chosen, const logo_folder& logos)
    : logos_(logos)
    , start_(chosen.start())
    , seeded_(chosen.seed().value())
{
    // Where threads share one heap (the tool under a memory limit), the text
    // buffers of two drivers' records could share a cache line, which
    // each row's writes would then pull from core to core. Room for more than
    // two lines in each text that has a buffer (the logo path; figures live in
    // the record, names are views of the tables) keeps each driver's to itself.
    for (const hoopforge::field& f : fields)
        if (f.string)
            (prospect_.*f.string).reserve(192);
}

document_text::document_text(const request& chosen, bool opens_rows)
    : writer_(formats::make_writer(chosen.format(), chosen.season()))
    , header_(chosen.header())
    , empty_(chosen.count() == 0)
    , opens_rows_(opens_rows)
{
}

void document_text::begin(std::string& out)
{
    if (header_)
        writer_->begin(out);
}

void document_text::end(std::string& out)
{
    writer_->end(out, empty_);
}

} // namespace hoopforge::request
