#pragma once

// Every symbol table, with its record and its iterator.

#include "database/include/block_table.h"
#include "database/include/dim_style_table.h"
#include "database/include/layer_table.h"
#include "database/include/linetype_table.h"
#include "database/include/reg_app_table.h"
#include "database/include/text_style_table.h"
#include "database/include/ucs_table.h"
#include "database/include/view_table.h"
#include "database/include/viewport_table.h"
