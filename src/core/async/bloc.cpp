/*
 * Defines the "brindle.bloc" log category; the Bloc template itself lives in the header.
 */
#include "core/async/bloc.h"

Q_LOGGING_CATEGORY(lcBloc, "brindle.bloc")
