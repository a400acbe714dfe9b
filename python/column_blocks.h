// Hoopforge: a class as NumPy blocks, one a kind of column, which the runner's workers fill in place

#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generation/field_texts.h"
#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "runner/runner.h"

namespace hoopforge::python {

// The kinds of column, as the package's Python half names them: whole
// numbers, per-game figures and texts. Each kind is a block of its own.
enum class column_kind { whole, figure, text };

column_kind kind_of(const field& f);
std::string_view kind_name(column_kind kind);

// The cells of each kind's block: a whole number as wide as pandas.read_csv
// reads one, so that arithmetic on a column does not wrap; a text as its code.
using whole_cell = std::int64_t;
using figure_cell = double;
using code_cell = std::int16_t;

// NumPy's name of a cell type, said without importing NumPy.
template <class cell> inline constexpr std::string_view dtype_name = {};
template <> inline constexpr std::string_view dtype_name<std::int64_t> = "int64";
template <> inline constexpr std::string_view dtype_name<double> = "float64";
template <> inline constexpr std::string_view dtype_name<std::int16_t> = "int16";

// The dtype of the block of that kind.
std::string_view block_dtype(column_kind kind);

// A text field's text as Python shows it: the logo, a file name, as
// os.fsdecode decodes one; the library's own texts as the UTF-8 they are.
pybind11::str text_object(const field& f, std::string_view text);

// Looks a text up by its view, without making a string of it first.
struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};

// The texts one text field can hold, from the library's tables, and each
// one's code: its place among them. Each row keeps a code, so that Python gets
// the column as a categorical of these texts, or one string object a text,
// shared by every row that has it. Read-only once made: the workers share it.
class text_table {
public:
    text_table(const field& f, const logo_folder& logos);
    text_table(const text_table&) = delete; // its codes view its own texts

    code_cell code_of(std::string_view text) const;

    // The texts as Python objects, and whether their order ranks them.
    pybind11::tuple categories() const;

private:
    const field& field_;
    field_texts texts_;
    std::unordered_map<std::string_view, code_cell, text_hash, std::equal_to<>> codes_;
};

// A class as columns: one block a kind (rows of the block are the fields of
// that kind, each a contiguous column), filled in place by the workers, each
// its own rows. Made with the GIL held; filled without it.
class class_columns {
public:
    class_columns(std::int64_t rows, const logo_folder& logos);

    // A sink for one worker, which fills the rows it is given.
    std::unique_ptr<runner::row_sink> filler();

    // The blocks by kind's name: {kind: array}.
    pybind11::dict blocks() const;
    // For each field in the table's order, its kind's name and its row in
    // that kind's block: [(name, kind, row), ...].
    pybind11::list layout() const;
    // For each text field by name, its categories: {name: (texts, ranked)}.
    pybind11::dict texts() const;

private:
    friend class column_filler;

    std::vector<const field*>& fields_of(column_kind kind);

    std::int64_t count_;
    std::vector<const field*> wholes_, figures_, texts_; // the fields of each kind, a block's rows
    std::vector<std::size_t> rows_;                      // each field's row in its kind's block, in the table's order
    pybind11::array_t<whole_cell> whole_block_;
    pybind11::array_t<figure_cell> figure_block_;
    pybind11::array_t<code_cell> code_block_;
    std::vector<std::unique_ptr<text_table>> tables_; // one a text field
    // The blocks' cells, taken with the GIL held, so that the workers touch no Python object.
    whole_cell* whole_cells_;
    figure_cell* figure_cells_;
    code_cell* code_cells_;
};

} // namespace hoopforge::python
