// Hoopforge: a class as NumPy blocks, one a kind of column, which the runner's workers fill in place

#include "column_blocks.h"

#include <stdexcept>

#include "arguments.h"
#include "generation/numeric.h"
#include "generation/record.h"

namespace py = pybind11;

namespace hoopforge::python {

column_kind kind_of(const field& f)
{
    if (f.type == field::kind::whole)
        return column_kind::whole;
    return f.figure() ? column_kind::figure : column_kind::text;
}

std::string_view kind_name(column_kind kind)
{
    switch (kind) {
    case column_kind::whole:
        return "whole";
    case column_kind::figure:
        return "figure";
    case column_kind::text:
        break;
    }
    return "text";
}

std::string_view block_dtype(column_kind kind)
{
    switch (kind) {
    case column_kind::whole:
        return dtype_name<whole_cell>;
    case column_kind::figure:
        return dtype_name<figure_cell>;
    case column_kind::text:
        break;
    }
    return dtype_name<code_cell>;
}

py::str text_object(const field& f, std::string_view text)
{
    if (&f == &field_named("logo"))
        return shown_name(std::string(text));
    return py::str(text.data(), text.size());
}

text_table::text_table(const field& f, const logo_folder& logos)
    : field_(f)
    , texts_(texts_of(f, logos))
{
    for (const std::string& text : texts_.texts)
        codes_.emplace(text, static_cast<code_cell>(codes_.size()));
}

code_cell text_table::code_of(std::string_view text) const
{
    const auto found = codes_.find(text);
    if (found == codes_.end())
        throw std::logic_error("the library made a " + std::string(field_.name) + " that is not in its table");
    return found->second;
}

py::tuple text_table::categories() const
{
    py::list texts;
    for (const std::string& text : texts_.texts)
        texts.append(text_object(field_, text));
    return py::make_tuple(texts, texts_.ranked);
}

// What one worker writes into the columns.
class column_filler final : public runner::row_sink {
public:
    explicit column_filler(class_columns& columns)
        : columns_(columns)
    {
    }

    void put(std::string&, std::int64_t row, const prospect& p) override
    {
        const auto n = static_cast<std::size_t>(columns_.count_), i = static_cast<std::size_t>(row);
        // Column k of a block starts at k * n.
        for (std::size_t k = 0; k < columns_.wholes_.size(); ++k)
            columns_.whole_cells_[k * n + i] = p.*columns_.wholes_[k]->number;
        for (std::size_t k = 0; k < columns_.figures_.size(); ++k)
            columns_.figure_cells_[k * n + i] = parse_double(columns_.figures_[k]->text(p));
        for (std::size_t k = 0; k < columns_.texts_.size(); ++k)
            columns_.code_cells_[k * n + i] = columns_.tables_[k]->code_of(columns_.texts_[k]->text(p));
    }

private:
    class_columns& columns_;
};

class_columns::class_columns(std::int64_t rows, const logo_folder& logos)
    : count_(rows)
{
    for (const field& f : fields) {
        std::vector<const field*>& of_kind = fields_of(kind_of(f));
        rows_.push_back(of_kind.size());
        of_kind.push_back(&f);
    }
    const auto n = static_cast<py::ssize_t>(count_);
    whole_block_ = py::array_t<whole_cell>({static_cast<py::ssize_t>(wholes_.size()), n});
    figure_block_ = py::array_t<figure_cell>({static_cast<py::ssize_t>(figures_.size()), n});
    code_block_ = py::array_t<code_cell>({static_cast<py::ssize_t>(texts_.size()), n});
    for (const field* f : texts_)
        tables_.push_back(std::make_unique<text_table>(*f, logos));
    whole_cells_ = whole_block_.mutable_data();
    figure_cells_ = figure_block_.mutable_data();
    code_cells_ = code_block_.mutable_data();
}

std::vector<const field*>& class_columns::fields_of(column_kind kind)
{
    switch (kind) {
    case column_kind::whole:
        return wholes_;
    case column_kind::figure:
        return figures_;
    case column_kind::text:
        break;
    }
    return texts_;
}

std::unique_ptr<runner::row_sink> class_columns::filler()
{
    return std::make_unique<column_filler>(*this);
}

py::dict class_columns::blocks() const
{
    py::dict blocks;
    blocks[py::str(kind_name(column_kind::whole))] = whole_block_;
    blocks[py::str(kind_name(column_kind::figure))] = figure_block_;
    blocks[py::str(kind_name(column_kind::text))] = code_block_;
    return blocks;
}

py::list class_columns::layout() const
{
    py::list layout;
    for (std::size_t k = 0; k < std::size(fields); ++k)
        layout.append(py::make_tuple(py::str(fields[k].name), py::str(kind_name(kind_of(fields[k]))), rows_[k]));
    return layout;
}

py::dict class_columns::texts() const
{
    py::dict texts;
    for (std::size_t k = 0; k < texts_.size(); ++k)
        texts[py::str(texts_[k]->name)] = tables_[k]->categories();
    return texts;
}

} // namespace hoopforge::python
