// Small helpers of the platform's common code: the translator installer and
// the grid rounding of the topology editor.
#ifndef COMMON_PLATFORMHELPERS_H
#define COMMON_PLATFORMHELPERS_H

#include <QString>

// Installs the translation catalogue prefix<language> from ":/translations"
// through the framework instance; each call installs one more translator.
// Nothing happens before the framework instance exists.
void installTranslator(const QString& prefix);

// Rounds value to a multiple of step: 0 for a step of 0; a positive value
// goes to the nearer multiple (a remainder of step / 2, truncated, rounds
// up); a negative value moves toward zero.
int roundToMultiple(int value, int step);

#endif
