/*
 * Declares Haut, an int function with no arguments, included once only.
 */
#pragma once
int Haut();
