/*
 * Display-only parameter entry; its destructor is defined out of line here.
 */
#include "ParameterUI.h"

ParameterUI::~ParameterUI() = default;
