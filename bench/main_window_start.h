#pragma once

#include <string>

// The start of the console as far as the main window needs it, for the main window's benchmarks: the
// Turkish locale, a deployment owner name, the settings file of the current folder and this thread's
// file managers. One copy may run beside others.
// The parameter file's key derivation, started before the window layer as the console's own start does.
void StartKeyAsTheConsoleDoes();
void StartConsoleForBenchmark();

// Year folders below root: firms x modules x years (the modules are the four module keys, the years
// counted down from 2030), and the demo tree the run script makes.
void MakeYearTree(const std::string& root, int firms, int modules, int years);
void MakeDemoTree(const std::string& root);
