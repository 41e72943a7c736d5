/*
 * Declares Bas as an empty struct, guarded against repeated inclusion.
 */
#pragma once
struct Bas {};
