# The comparison of scripts/bench-batch.sh: the same individuals and moving-range charts drawn
# to PNG by R in one process. The readings are split by characteristic once, so that a chart
# costs R the same in a small volume as in a large one. Usage: Rscript bench-batch.R DATA.csv OUTDIR
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1])
out <- args[2]
dir.create(out, showWarnings = FALSE)
start <- proc.time()
keys <- unique(d[, c("product", "characteristic")])
readings <- split(d$reading, list(d$product, d$characteristic), drop = TRUE)
for (i in seq_len(nrow(keys))) {
  p <- keys$product[i]
  k <- keys$characteristic[i]
  x <- readings[[paste(p, k, sep = ".")]]
  mr <- abs(diff(x))
  xbar <- mean(x)
  rbar <- mean(mr)
  png(file.path(out, sprintf("chart-%03d-%02d.png", p, k)), width = 640, height = 480)
  par(mfrow = c(2, 1), mar = c(3, 4, 2, 8))
  plot(x, type = "o", pch = 15, cex = 0.5, ylim = range(x, xbar + c(-2.66, 2.66) * rbar),
       main = "INDIVIDUALS", xlab = "", ylab = "X")
  abline(h = xbar + c(-2.66, 0, 2.66) * rbar, lty = 2)
  plot(c(NA, mr), type = "o", pch = 15, cex = 0.5, ylim = c(0, max(mr, 3.27 * rbar)),
       main = "MOVING RANGE", xlab = "", ylab = "MR")
  abline(h = c(rbar, 3.27 * rbar), lty = 2)
  dev.off()
}
used <- proc.time() - start
cat(sprintf("R_CHARTS %d\nR_SECONDS %.2f\nR_CPU_SECONDS %.2f\n", nrow(keys), used[["elapsed"]],
            used[["user.self"]] + used[["sys.self"]]))
