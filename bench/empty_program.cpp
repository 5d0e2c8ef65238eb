// SPDX-License-Identifier: GPL-3.0-or-later
// A program that does nothing: what a process start costs on this machine
// when the program itself costs nothing.
int main() { return 0; }
