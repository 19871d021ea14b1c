#pragma once

// Gives this test process, and every console it starts, a temporary folder, a private runtime folder and a
// log-on session of its own, so that no console of a test ever meets another console of the same user
// (the user's own copies, or those of a test running beside it). Call it once, before any test runs; the
// folders go with the process.
namespace tavlo::test {

void UsePrivateSession();

} // namespace tavlo::test
