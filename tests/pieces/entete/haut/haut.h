/*
 * Declares Haut, an int function taking no arguments, included once.
 */
#pragma once
int Haut();
