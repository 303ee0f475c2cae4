#!/bin/sh
# Every row of the environment table, run alone against the engine built
# without its hold on the environment, must fail (other digits, controls or
# x87 flags not given back, or a trap that ends the process): a row that
# passes there could not catch a missing guard.
#   tests/environment_rows_check.sh ENVIRONMENT_CANARY
set -u
canary=$1
rows=$("$canary" --gtest_list_tests --gtest_filter='Changes/*' | sed -n 's/^  \([^ ]*\).*/\1/p')
[ -n "$rows" ] || { echo "no rows listed by $canary"; exit 1; }
count=0
for row in $rows; do
  count=$((count + 1))
  if "$canary" --gtest_filter="Changes/FromAHostThatChangedIt.$row" >/dev/null 2>&1; then
    echo "the row $row passes against an unguarded engine"
    exit 1
  fi
done
echo "all $count rows fail against an unguarded engine"
