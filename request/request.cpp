// Hoopforge: the one check of a request, whichever front end took it in

#include "request/request.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace hoopforge::request {

namespace {

// A whole number read strictly, as every front end reads one: digits only,
// no sign, nothing after them, within 64 bits.
std::optional<std::uint64_t> read_whole(std::string_view text)
{
    std::uint64_t value = 0;
    const bool digits
        = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc {})
        return std::nullopt;
    return value;
}

// The problems of one request, told as they are found.
class finding {
public:
    explicit finding(const field_names& names)
        : names_(names)
    {
    }

    void tell(field at, std::string words) { problems_.push_back({at, std::move(words)}); }

    // A whole number within `range`, or none with its problem told. What an
    // empty text needs is "a whole number from", or the field's own words.
    std::optional<std::uint64_t> whole(
        field at, const given& value, whole_range range, std::string_view needs = "a whole number from ")
    {
        const std::string_view name = names_.of(at);
        if (value.text && value.text->empty()) {
            tell(at, std::string(name) + " needs " + std::string(needs) + bounds(range));
            return std::nullopt;
        }
        if (auto problem = whole_problem(name, value, range)) {
            tell(at, std::move(*problem));
            return std::nullopt;
        }
        return read_whole(*value.text);
    }

    const formats::format_info* format(const given& value)
    {
        const std::string names = formats::format_names(", ", " or ");
        const std::string_view name = names_.of(field::format);
        if (value.text && value.text->empty()) {
            tell(field::format, std::string(name) + " needs " + names);
            return nullptr;
        }
        const auto* found = value.text ? formats::find_format(*value.text) : nullptr;
        if (found == nullptr)
            tell(field::format, std::string(name) + " must be " + names + ", not " + value.shown);
        return found;
    }

    std::vector<problem> problems() && { return std::move(problems_); }
    bool fine() const { return problems_.empty(); }

private:
    const field_names& names_;
    std::vector<problem> problems_;
};

} // namespace

std::string bounds(whole_range range)
{
    return std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

std::optional<std::string> whole_problem(std::string_view name, const given& value, whole_range range)
{
    const auto number = value.text ? read_whole(*value.text) : std::nullopt;
    if (number && *number >= range.lowest && *number <= range.highest)
        return std::nullopt;
    return std::string(name) + " must be a whole number from " + bounds(range) + ", not " + value.shown;
}

std::optional<given>* given_request::value_of(field f)
{
    // In the order of `field`; the header, a switch, has none.
    constexpr std::optional<given> given_request::*values[] = {&given_request::count, &given_request::seed,
        &given_request::start, &given_request::jobs, &given_request::format, &given_request::season};
    static_assert(std::size(values) == static_cast<std::size_t>(field::header), "a value for every field but the last");
    const auto at = static_cast<std::size_t>(f);
    return at < std::size(values) ? &(this->*values[at]) : nullptr;
}

std::string_view field_names::of(field f) const
{
    // In the order of `field`.
    constexpr std::string_view field_names::*names[] = {&field_names::count, &field_names::seed, &field_names::start,
        &field_names::jobs, &field_names::format, &field_names::season, &field_names::header};
    static_assert(std::size(names) == static_cast<std::size_t>(field::header) + 1, "a name for every field");
    return this->*names[static_cast<std::size_t>(f)];
}

const problem* checked::problem_of(field f) const
{
    const auto found = std::find_if(problems.begin(), problems.end(), [f](const problem& p) { return p.at == f; });
    return found == problems.end() ? nullptr : &*found;
}

checked check(const given_request& given, const field_names& names)
{
    finding found(names);
    request r;
    r.season_ = given.season_default;
    // As many workers as the cores, within the jobs that may be asked for.
    r.jobs_ = static_cast<int>(std::clamp<std::int64_t>(given.jobs_default,
        static_cast<std::int64_t>(jobs_range.lowest), static_cast<std::int64_t>(jobs_range.highest)));

    std::optional<std::uint64_t> count = count_default;
    if (given.count)
        count = found.whole(field::count, *given.count, count_range);
    if (count)
        r.count_ = static_cast<std::int64_t>(*count);
    if (given.seed)
        r.seed_ = found.whole(field::seed, *given.seed, seed_range);
    if (given.start) {
        const auto start = found.whole(field::start, *given.start, start_range);
        if (start && *start != 0 && !given.seed)
            found.tell(field::start, std::string(names.start) + " needs " + std::string(names.seed_wanted));
        else if (start && count && *start + *count > class_end)
            found.tell(field::start,
                std::string(names.start) + " plus " + std::string(names.count) + " must be at most "
                    + std::to_string(class_end) + " (2^58)");
        r.start_ = start.value_or(0);
    }
    if (given.jobs)
        r.jobs_ = static_cast<int>(found.whole(field::jobs, *given.jobs, jobs_range).value_or(1));
    const formats::format_info* format
        = given.format ? found.format(*given.format) : formats::format_of_file_name(given.file_name);
    if (!given.format && !format)
        format = &formats::format_table[0];
    if (format)
        r.format_ = format->id;
    if (given.season)
        r.season_
            = static_cast<int>(found.whole(field::season, *given.season, season_range, "a year from ").value_or(0));
    else if (format && format->uses_season
        && (given.season_default < static_cast<std::int64_t>(season_range.lowest)
            || given.season_default > static_cast<std::int64_t>(season_range.highest)))
        // This year, by the system's clock, is a season no one could ask for.
        found.tell(field::season,
            std::string(names.season) + " needs a year from " + bounds(season_range) + ", as this year ("
                + std::to_string(given.season_default) + ") is not one of them");
    r.header_ = given.header;
    if (!given.header && format && !format->pieces_join)
        found.tell(field::header,
            std::string(names.header) + " is for " + formats::format_names_where(&formats::format_info::pieces_join)
                + ", whose pieces join");

    checked result;
    if (found.fine()) {
        result.passed = r;
        if (given.season && !format->uses_season)
            result.notes.push_back({field::season,
                std::string(names.season) + " is for " + formats::format_names_where(&formats::format_info::uses_season)
                    + ", so it changes nothing in " + std::string(format->name)});
        if (!given.header && !format->header_row)
            result.notes.push_back({field::header,
                std::string(names.header) + " changes nothing in " + std::string(format->name)
                    + ", which has no header row"});
    }
    result.problems = std::move(found).problems();
    return result;
}

request with_seed(request asked)
{
    if (!asked.seed_)
        asked.seed_ = random_seed();
    return asked;
}

} // namespace hoopforge::request
