// Hoopforge: the standard output and standard error as the programs need them

#pragma once

namespace hoopforge::platform {

// Standard output takes the bytes as written: Windows's C library would turn
// each "\n" into "\r\n" and so double the CSV's CRLF.
void prepare_standard_output();

// Sends what is written to standard error, by the program or any library in
// it, to a temporary file until release_standard_error(), which gives the
// real one back and, with `pass_on`, writes there what was held. Holds
// nothing when no temporary file can be made.
void hold_standard_error();
void release_standard_error(bool pass_on);

} // namespace hoopforge::platform
