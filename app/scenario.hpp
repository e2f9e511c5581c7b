// Not built yet: the scenario runner.
#pragma once
