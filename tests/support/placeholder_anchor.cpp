// Keeps the support library non-empty before any fixture lands.
namespace tavlo_test_support_anchor { int anchor = 0; }
