// Through every test program, a call of a seam that nothing joined fails the test that
// made it, named after the seam, as it stops a benchmark or a fuzz replay: a test that
// passes on a path the program never takes proves nothing about the program.
#pragma once

namespace testsupport {

// Turns the failing on; a call outside any test stops the program.
void FailTestsOnUnjoinedSeams();

}  // namespace testsupport
