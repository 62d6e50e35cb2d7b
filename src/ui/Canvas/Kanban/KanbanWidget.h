#pragma once
// Widget-free code: it lives in core/Import so that the table importers can use it.
#include "core/Import/Kanban/KanbanWidget.h"
