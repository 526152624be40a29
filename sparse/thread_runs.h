// SPDX-License-Identifier: Apache-2.0
#pragma once
// Work shared among a few threads started for it: each thread is given its
// part by number, and works on data no other part writes, so that what the
// work computes is the same whatever the number of threads.
#include <functional>
#include <utility>

namespace varo {

// How many threads a large piece of work is shared among: the machine's,
// at most four.
int WorkThreads();

// Runs body(0 … threads − 1), body(0) on the caller's thread. An exception
// in any of them (memory running out in a large network) reaches the caller
// once all have ended, rather than ending the program.
void RunThreads(int threads, const std::function<void(int)>& body);

// Part `part` of `parts` consecutive runs of the items 0 … count − 1, as
// [first, end): sizes differ by one at most.
std::pair<int, int> PartOfRange(int count, int part, int parts);

}  // namespace varo
