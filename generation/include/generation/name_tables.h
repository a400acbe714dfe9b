// Hoopforge: the first and last name tables

#pragma once

// The name tables, row 1 first. Repeated names make those names likelier.

#include <iterator>
#include <string_view>

namespace hoopforge {

// One row of the tables a line, as they were written.
// clang-format off
inline constexpr std::string_view first_names[] = {
    "Michael", "David", "Mitchell", "Jake", "Jack", "Daniel",
    "Jarod", "Mark", "Manuel", "Michael", "Roger", "Patrick",
    "Doug", "Malcolm", "Steve", "Carl", "Phillip", "Robert",
    "Harry", "Victor", "Nicholas", "Peter", "Paul", "Andrew",
    "Matthew", "Christopher", "Kevin", "Anthony", "Leroy", "Bret",
    "Troy", "Edward", "Kyle", "Fredrick", "Xavier", "Aaron",
    "Mohammed", "Taylor", "Terry", "Roderick", "Larry", "Leon",
    "William", "Earl", "Ronald", "Donald", "Allen", "John",
    "George", "Arthur", "Thomas", "Kwami", "Drew", "Vincent",
    "James", "Jamal", "Heathcliffe", "Frank", "Dillon", "Corey",
    "Charles", "Ryan", "Justin", "Raymond", "Cade", "Donovan",
    "Owen", "Scottie", "Clark", "Curt", "Dennis", "Javier",
    "Darren", "Marcus", "Burt", "Stewart", "Richard", "Jason",
    "Remington", "Michael", "Jabari", "Robert", "Emilio", "Omar",
    "Damon", "Joseph", "Ricardo", "Harry", "Karl", "Ian",
    "Samuel", "Billy", "Deon", "Jordan", "Duane", "Tim",
    "O.J.", "Alex", "Curtis", "Lennox", "Antonio", "Mario",
    "Zach", "Dale", "Vern", "Quazi", "Evander", "Rupinder",
    "Elijah", "Elton", "Greg", "Winston", "Roderick", "Terrell",
    "Bo", "Keith", "Raymond", "Stefon", "Isaiah", "Lennox",
    "Pernell", "Oscar", "Felix", "Vin", "Quincy", "Luc",
    "Cliff", "Rex", "Corey", "Avery", "Hakeem", "Antoine",
    "Kenny", "Alvin", "Trevor", "Ty", "Jamal", "Clarence",
    "Glen", "Ben", "Bud", "B.J.", "A.J.", "C.J.",
    "Evan", "Ivan", "Shaun", "Andre", "Marquise", "Donnie",
    "Calvin", "Morris", "Haywood", "Wally", "Brandon", "A.C.",
    "Lamar", "Shawnta", "Tyris", "Pepe", "Vernon", "Alvin",
    "Ruben", "Melvin", "Cal", "Willis", "Cedric", "Jamie",
    "Dewayne", "Wayne", "Donovan", "DeAndre",
};
static_assert(std::size(first_names) == 172);

inline constexpr std::string_view last_names[] = {
    "Michaels", "Smith", "Davids", "Fernandez", "Lopez", "Jackson",
    "Jones", "Roberts", "Williams", "Rogers", "Rodriguez", "Roland",
    "Terrance", "Turtle", "Alstott", "O'Neal", "Phillips", "Taylor",
    "Fletcher", "Dawson", "Leary", "Maxwell", "Aaron", "Stephenson",
    "Stevenson", "Michaels", "Mitchell", "Hansen", "Davidson", "Fredricks",
    "McMahon", "Daniels", "Roy", "Joseph", "Jordan", "Jamey",
    "Wright", "Henry", "Gray", "Dwight", "Dillon", "Manning",
    "Stoudmire", "Kerry", "Liam", "Charles", "Woodson", "Johnson",
    "Nichols", "Green", "Vance", "Lawrence", "Perry", "Mason",
    "Christie", "Willis", "Moore", "Ham", "Flutie", "Arnold",
    "Palmer", "Neville", "Owens", "Lyle", "Gates", "Fitzgerald",
    "Ali", "Brown", "Louis", "Dyson", "Slade", "Nash",
    "Sanders", "Davis", "Miller", "Lee", "Kieron", "Phillipson",
    "Williamson", "Travis", "Richards", "Carter", "Taylor", "Clemons",
    "McDonald", "Harvey", "Charles", "Magluire", "MacGuire", "Anderson",
    "Hicks", "Davis", "Simmons", "Alexander", "Myles", "Powell",
    "Thornton", "Wilson", "Duncan", "Wolf", "Fox", "Whitaker",
    "Fryman", "Escobar", "Clemons", "Pierce", "Coleman", "Allen",
    "Mills", "Hill", "Brandon", "Outlaw", "Gunn", "Austin",
    "Isaac", "Chang", "Grant", "Hardaway", "O'Meara", "O'Neill",
    "O'Donnell", "Cruise", "Dickerson", "Ward", "Leaf", "Barkley",
    "Finley", "Green", "Bradley", "Walker", "Wallace", "Grant",
    "Anthony", "Garrett", "Owens", "Cook", "Payless", "Hawk",
    "Chapman", "Price", "Russell", "Robinson", "Duncan", "Elliott",
    "Avery", "Carter", "Hamilton", "Clack", "Rincon", "Smythe",
    "Sullivan", "Van Horn", "Marbury", "Bender", "Bailes", "Dawson",
    "Dawes", "Cortez", "Kennedy", "Pippens", "Munroe", "McNabb",
    "Culpepper", "James", "Holt", "Redd", "Terry", "King",
    "Cunningham", "McNair",
};
static_assert(std::size(last_names) == 170);
// clang-format on

} // namespace hoopforge
